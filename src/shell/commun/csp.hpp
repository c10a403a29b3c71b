#pragma once
#include <string>
#include <string_view>

#include "etat/config.hpp"

namespace vxg::shell {

// The content security policy sent with every HTML document of the application. The shell's own
// scripts are user scripts of the web view, outside the policy's reach, so no hash is added. A page
// served on the loopback interface (`origine_page`, "http://127.0.0.1:<port>") talks to that very
// origin: connect-src names it.
std::string politique_securite(const Config& config, std::string_view origine_page = {});

}  // namespace vxg::shell

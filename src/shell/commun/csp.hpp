#pragma once
#include <string>

#include "etat/config.hpp"

namespace vxg::shell {

// The content security policy sent with every HTML document of the application. The shell's own
// scripts are user scripts of the web view, outside the policy's reach, so no hash is added.
std::string politique_securite(const Config& config);

}  // namespace vxg::shell

#pragma once
#include <expected>
#include <memory>
#include <string>

#include "etat/config.hpp"
#include "etat/etat.hpp"

namespace vxg {

// The one HTTP client for the service and downloads; copies of the handle share one connection
// cache. An error when it cannot be built.
std::expected<std::shared_ptr<ClientHttp>, std::string> creer_client_http(const Config& config);

}  // namespace vxg

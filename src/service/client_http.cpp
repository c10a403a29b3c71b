/*
 * Creates the client object behind a shared handle that callers own jointly.
 */
#include "service/client_http.hpp"

namespace vxg {

class ClientHttp {};

std::expected<std::shared_ptr<ClientHttp>, std::string> creer_client_http(const Config&) {
  return std::make_shared<ClientHttp>();
}

}  // namespace vxg

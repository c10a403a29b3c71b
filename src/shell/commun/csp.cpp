#include "shell/commun/csp.hpp"

namespace vxg::shell {

std::string politique_securite(const Config& config, std::string_view origine_page) {
  std::string images = "'self' data: blob: " + config.origine_service;
  for (const auto& o : config.origines_images) images += " " + o;
  // The window's command channel is a script message handler, not a network origin: connect-src
  // stays 'self' there.
  std::string connexions = "'self'";
  if (!origine_page.empty()) connexions += " " + std::string(origine_page);
  return "default-src 'self'; "
         "script-src 'self'; "
         "style-src 'self' 'unsafe-inline'; "
         "img-src " + images + "; "
         "connect-src " + connexions + "; "
         "font-src 'self' data:; "
         "frame-src " + config.origine_service + "; "
         "media-src 'self'; "
         "object-src 'none'; "
         "base-uri 'self'; "
         "form-action 'none'";
}

}  // namespace vxg::shell

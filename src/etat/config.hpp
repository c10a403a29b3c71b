#pragma once
// Deployment settings: the only values that change between deployments. Compiled in; tests build
// their own.
#include <string>
#include <vector>

namespace vxg {

struct Config {
  std::string origine_service;             // "https://host[:port]", no trailing slash
  std::string prefixe_connexion;           // sign-in pages must start with it
  std::string cle_publique;                // base64 of the minisign public-key file text
  std::vector<std::string> origines_images;
  std::string certificat_ca;               // PEM trusted for the service origin; empty in production
};

// The settings this program was built with.
const Config& config_deploiement();

}  // namespace vxg

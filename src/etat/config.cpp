/*
 * Turns the compiled-in deployment constants into one Config, built on the first call and then
 * handed out by reference for the rest of the run.
 */
#include "etat/config.hpp"

#include <sstream>

#include "config_deploiement.hpp"

namespace vxg {

const Config& config_deploiement() {
  static const Config config = [] {
    Config c;
    c.origine_service = std::string(deploiement::origine_service);
    c.prefixe_connexion = std::string(deploiement::prefixe_connexion);
    c.cle_publique = std::string(deploiement::cle_publique);
    std::istringstream images{std::string(deploiement::origines_images)};
    // Origins are separated by whitespace, so "a b" gives two entries and a blank text none.
    for (std::string o; images >> o;) c.origines_images.push_back(o);
    c.certificat_ca = std::string(deploiement::certificat_ca);
    return c;
  }();
  return config;
}

}  // namespace vxg

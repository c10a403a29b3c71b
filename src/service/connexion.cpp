#include "etat/pas_encore.hpp"
#include "etat/session.hpp"
#include "service/commandes_service.hpp"

namespace vxg {

bool session_ouverte(const Application& app, Etat& etat) { return lire_session(app, etat).has_value(); }

std::expected<void, std::string> connexion_demarrer(const Application&, Etat&, Partage&) {
  return std::unexpected(std::string(texte_pas_encore));
}
std::expected<std::string, std::string> connexion_attendre(const Application&, Etat&, Partage&) {
  return std::unexpected(std::string(texte_pas_encore));
}
std::expected<void, std::string> deconnexion(const Application&, Etat&, Partage&) {
  return std::unexpected(std::string(texte_pas_encore));
}
std::expected<nlohmann::json, std::string> api(const Application&, Etat&, Partage&, const std::string&,
                                               const nlohmann::json&) {
  return std::unexpected(std::string(texte_pas_encore));
}
std::expected<nlohmann::json, std::string> catalogue_service(const Application&, Partage&) {
  return std::unexpected(std::string(texte_pas_encore));
}

}  // namespace vxg

#include "relais/commandes_relais.hpp"

#include "relais/appel_local.hpp"
#include "relais/journal.hpp"
#include "relais/serveur.hpp"

namespace vxg {

std::expected<nlohmann::json, std::string> appel_local(const Application&, Partage&, const std::string& url,
                                                       const std::optional<nlohmann::json>& corps) {
  return relais::appeler_local(catalogue(), url, corps);
}

nlohmann::json relais_etat(Partage& p) {
  nlohmann::json journal = nlohmann::json::array();
  if (auto entrees = p.relais->journal.copie())
    for (const auto& e : *entrees) journal.push_back(relais::entree_liste(e));
  nlohmann::json texte_erreur = nullptr;
  if (auto erreur = p.relais->erreur.copie(); erreur && *erreur) texte_erreur = **erreur;
  return {{"erreur", texte_erreur}, {"journal", journal}, {"port", relais::port_relais}};
}

void relais_vider(Partage& p) {
  (void)p.relais->journal.avec([](auto& j) { j.clear(); });
}

}  // namespace vxg

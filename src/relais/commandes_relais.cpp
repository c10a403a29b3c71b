#include "relais/commandes_relais.hpp"

#include "etat/pas_encore.hpp"

namespace vxg {

std::expected<nlohmann::json, std::string> appel_local(const Application&, Partage&, const std::string&,
                                                       const std::optional<nlohmann::json>&) {
  return std::unexpected(std::string(texte_pas_encore));
}

nlohmann::json relais_etat(Partage& p) {
  nlohmann::json journal = nlohmann::json::array();
  auto entrees = p.relais->journal.copie();
  if (entrees) {
    for (const auto& e : *entrees)
      journal.push_back({{"heure", e.heure}, {"jeu", e.jeu}, {"route", e.route}, {"viewer", e.viewer},
                         {"outil", e.outil}, {"methode", e.methode}, {"ok", e.ok}, {"detail", e.detail}});
  }
  auto erreur = p.relais->erreur.copie();
  nlohmann::json texte_erreur = nullptr;
  if (erreur && *erreur) texte_erreur = **erreur;
  return {{"erreur", texte_erreur}, {"journal", journal}, {"port", 7480}};
}

void relais_vider(Partage& p) {
  (void)p.relais->journal.avec([](auto& j) { j.clear(); });
}

}  // namespace vxg

#include "relais/journal.hpp"

#include <chrono>
#include <exception>

#include "relais/json_ecrit.hpp"
#include "relais/texte.hpp"

namespace vxg::relais {

std::int64_t heure_actuelle() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

std::string route_journal(std::string_view route, std::string_view requete) {
  if (route != "action") return std::string(route);
  return premiere_valeur_formulaire(requete, "fx").value_or(std::string(route));
}

// "origine", "manque" and "rejeu" come last and only when they say something: an ordinary
// entry keeps its bytes.
template <class Json>
void membres_optionnels(Json& v, const EntreeJournal& e) {
  if (!e.origine.empty()) v["origine"] = e.origine;
  if (e.manque != 0) v["manque"] = e.manque;
  if (e.rejeu) v["rejeu"] = true;
}

nlohmann::ordered_json entree_evenement(const EntreeJournal& e) {
  nlohmann::ordered_json v = {{"heure", e.heure}, {"jeu", e.jeu},         {"route", e.route}, {"viewer", e.viewer},
                              {"outil", e.outil}, {"methode", e.methode}, {"ok", e.ok},       {"detail", e.detail}};
  membres_optionnels(v, e);
  return v;
}

nlohmann::json entree_liste(const EntreeJournal& e) {
  nlohmann::json v = {{"heure", e.heure}, {"jeu", e.jeu},         {"route", e.route}, {"viewer", e.viewer},
                      {"outil", e.outil}, {"methode", e.methode}, {"ok", e.ok},       {"detail", e.detail}};
  membres_optionnels(v, e);
  return v;
}

std::string texte_evenement(const EntreeJournal& e) {
  ObjetJson objet;
  objet.entier("heure", e.heure)
      .chaine("jeu", e.jeu)
      .chaine("route", e.route)
      .chaine("viewer", e.viewer)
      .chaine("outil", e.outil)
      .chaine("methode", e.methode)
      .booleen("ok", e.ok)
      .chaine("detail", e.detail);
  if (!e.origine.empty()) objet.chaine("origine", e.origine);
  if (e.manque != 0) objet.entier("manque", static_cast<std::int64_t>(e.manque));
  if (e.rejeu) objet.booleen("rejeu", true);
  return objet.fin();
}

void consigner(const Application& app, EtatRelais& etat, EntreeJournal entree) {
  // The event text is built before the lock so that the lock covers the push alone.
  std::string donnees = texte_evenement(entree);
  (void)etat.journal.avec([&](std::deque<EntreeJournal>& journal) {
    journal.push_front(std::move(entree));
    while (journal.size() > taille_journal) journal.pop_back();
  });
  if (!app.emettre) return;
  try {
    app.emettre(nom_evenement_relais, donnees);
  } catch (const std::exception&) {
    // The entry stays in the journal; the page will see it at its next relais_etat.
  }
}

}  // namespace vxg::relais

/*
 * Answers the front end's commands about the relay by turning its shared state into JSON. The
 * journal and error are read as copies, while kept calls are listed, sent or forgotten through the
 * relay's own functions. Commands that take a game's name check it against the catalogue first, so
 * a wrong name is an error and not an empty result.
 */
#include "relais/commandes_relais.hpp"

#include "erreurs/erreurs.hpp"
#include "relais/appel_local.hpp"
#include "relais/journal.hpp"
#include "relais/manques.hpp"
#include "relais/serveur.hpp"
#include "relais/sonde.hpp"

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
  // Two levels are unwrapped: whether a copy was obtained, then whether it holds an error. Failing
  // either, the field stays null.
  if (auto erreur = p.relais->erreur.copie(); erreur && *erreur) texte_erreur = **erreur;
  return {{"erreur", texte_erreur}, {"journal", journal}, {"port", relais::port_relais}};
}

void relais_vider(Partage& p) {
  (void)p.relais->journal.avec([](auto& j) { j.clear(); });
}

namespace {

bool court_connu(const std::string& jeu) { return jeu_par_court(catalogue(), jeu) != nullptr; }

}  // namespace

// Groups the flat list by game in one pass. `courts` and `ports` grow together, so index i means
// the same game in both and in the probe's results.
nlohmann::json relais_manques(Partage& p) {
  nlohmann::json jeux = nlohmann::json::object();
  std::vector<std::string> courts;
  std::vector<std::uint16_t> ports;
  for (const auto& a : relais::lister_manques(*p.relais)) {
    // The first call listed for a game opens its group and supplies the port to probe, so a game
    // with five kept calls is probed once.
    if (!jeux.contains(a.jeu)) {
      jeux[a.jeu] = {{"appels", nlohmann::json::array()}, {"joignable", false}};
      courts.push_back(a.jeu);
      ports.push_back(a.port);
    }
    jeux[a.jeu]["appels"].push_back(
        {{"heure", a.heure}, {"id", a.id}, {"outil", a.outil}, {"route", a.route}, {"viewer", a.viewer}});
  }
  // Probed only while calls are kept for them: a tab that asks while nothing is kept costs nothing.
  const auto joignables = relais::ports_joignables(ports);
  for (std::size_t i = 0; i < courts.size(); ++i) jeux[courts[i]]["joignable"] = joignables[i];
  return jeux;
}

std::expected<nlohmann::json, std::string> relais_envoyer_manques(const Application& app, Partage& p,
                                                                  const std::string& jeu) {
  if (!court_connu(jeu)) return std::unexpected(texte_de<Erreur::jeu_inconnu>());
  // The default client gives each call it makes 4 seconds in all.
  auto bilan = relais::envoyer_manques(app, *p.relais, jeu, relais::ClientLocal());
  if (!bilan) return std::unexpected(bilan.error());
  return nlohmann::json{{"envoyes", bilan->envoyes}, {"restants", bilan->restants}};
}

std::expected<void, std::string> relais_oublier_manques(Partage& p, const std::string& jeu) {
  if (!court_connu(jeu)) return std::unexpected(texte_de<Erreur::jeu_inconnu>());
  relais::oublier_manques(*p.relais, jeu);
  return {};
}

// A parsed 3 is accepted, while 0, -1, 3.0 and "3" get the same error. A JSON value built from a
// signed C++ integer is refused too, even when positive, because the test is on the stored type.
std::expected<nlohmann::json, std::string> relais_renvoyer(const Application& app, Partage& p,
                                                           const nlohmann::json& id) {
  // Ids are whole numbers from 1; anything else names no kept call.
  if (!id.is_number_unsigned() || id.get<std::uint64_t>() == 0)
    return echec<Erreur::appel_absent>();
  auto envoye = relais::renvoyer_manque(app, *p.relais, id.get<std::uint64_t>(), relais::ClientLocal());
  if (!envoye) return std::unexpected(envoye.error());
  // False is still a success of the command: the game did not answer, which differs from the
  // errors returned above.
  return nlohmann::json{{"envoye", *envoye}};
}

}  // namespace vxg

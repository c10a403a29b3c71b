/*
 * Relays a front-end request to the service: the path must equal a fixed one or a catalogue
 * overlay path, then the stored session token is added and the status and body are returned
 * together. Without a session it answers 401 itself, with no network call.
 */
#include <array>
#include <string_view>

#include "catalogue/catalogue.hpp"
#include "etat/session.hpp"
#include "service/appel_service.hpp"
#include "service/commandes_service.hpp"

namespace vxg {
namespace {

using nlohmann::json;

// The front end's own service paths; the games' overlay paths come from the catalogue.
constexpr std::array<std::string_view, 4> chemins_fixes = {"games/moi.php", "games/achat.php",
                                                           "games/achat-etat.php", "games/pack.php"};

bool chemin_autorise(const std::string& chemin) {
  for (auto c : chemins_fixes)
    if (chemin == c) return true;
  for (const auto& jeu : catalogue())
    if (chemin == jeu.overlay_api) return true;
  return false;
}

}  // namespace

std::expected<json, std::string> api(const Application& app, Etat& etat, Partage& p, const std::string& chemin,
                                     const json& corps) {
  if (!chemin_autorise(chemin)) return echec<Erreur::adresse_refusee>();
  auto token = lire_session(app, etat);
  if (!token) return json{{"status", 401}, {"corps", {{"ok", false}, {"error", texte_de<Erreur::session>()}}}};

  // A body that is not an object becomes an empty one, since a member can't be set on an array or
  // a string.
  json envoi = corps.is_object() ? corps : json::object();
  envoi["token"] = *token;
  auto reponse = appel_service(*p.client, app.config, chemin, envoi);
  if (!reponse) return std::unexpected(reponse.error());
  // A 401 from the service clears the stored session, so the next call stops at the check above.
  if (reponse->status == 401) (void)ecrire_session(app, etat, std::nullopt);
  return json{{"status", reponse->status}, {"corps", std::move(reponse->corps)}};
}

}  // namespace vxg

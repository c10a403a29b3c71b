/*
 * Runs the browser sign-in as two commands. connexion_demarrer sends the digest of a new secret,
 * keeps the secret with the service's `att` in etat.attente, then opens the returned address.
 * connexion_attendre presents both values to the service: it gives "attente" while the sign-in is
 * pending and writes the session once a token arrives. deconnexion tells the service about the
 * token, then writes the session as none.
 */
#include <nlohmann/json.hpp>

#include "etat/session.hpp"
#include "service/appel_service.hpp"
#include "service/commandes_service.hpp"
#include "service/verifieur.hpp"

namespace vxg {
namespace {

using nlohmann::json;

// The answer's `error` member when it is a string, else "serveur".
std::string erreur_de(const json& corps) {
  if (corps.is_object()) {
    auto it = corps.find("error");
    if (it != corps.end() && it->is_string()) return it->get<std::string>();
  }
  return texte_de<Erreur::serveur>();
}

// A non-object answer, an absent member and a non-string value all give an empty string, so the
// caller has one case to test.
std::string texte_membre(const json& corps, const char* nom) {
  if (!corps.is_object()) return {};
  auto it = corps.find(nom);
  return it != corps.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Ends the pending sign-in this call asked about; one started meanwhile by a new
// connexion_demarrer is left in place.
std::expected<void, std::string> terminer_attente(Etat& etat, const std::string& att) {
  return etat.attente.avec([&](std::optional<Attente>& a) {
    if (a && a->att == att) a.reset();
  });
}

}  // namespace

bool session_ouverte(const Application& app, Etat& etat) { return lire_session(app, etat).has_value(); }

std::expected<void, std::string> connexion_demarrer(const Application& app, Etat& etat, Partage& p) {
  auto defi = nouveau_defi();
  if (!defi) return std::unexpected(defi.error());
  auto reponse = appel_service(*p.client, app.config, "games/connexion-debut.php", json{{"defi", defi->defi}});
  if (!reponse) return std::unexpected(reponse.error());
  if (reponse->status != 200) return std::unexpected(erreur_de(reponse->corps));

  const std::string att = texte_membre(reponse->corps, "att");
  const std::string url = texte_membre(reponse->corps, "url");
  // Only the identity provider's own pages are opened in the browser.
  if (att.empty() || !url.starts_with(app.config.prefixe_connexion)) return echec<Erreur::serveur>();

  // Stored before the browser opens, so that connexion_attendre can already find the secret. A new
  // sign-in replaces the previous one.
  auto stocke = etat.attente.avec([&](std::optional<Attente>& a) { a = Attente{att, defi->verifieur}; });
  if (!stocke) return std::unexpected(stocke.error());
  auto ouvert = app.plateforme.ouvrir_adresse(url);
  if (!ouvert) return std::unexpected(ouvert.error());
  return {};
}

std::expected<std::string, std::string> connexion_attendre(const Application& app, Etat& etat, Partage& p) {
  // Works on a copy, as another connexion_demarrer may replace the entry during the network call.
  auto copie = etat.attente.copie();
  if (!copie) return std::unexpected(copie.error());
  if (!*copie) return echec<Erreur::aucune>();
  const Attente attente = **copie;

  auto reponse = appel_service(*p.client, app.config, "games/connexion-fin.php",
                               json{{"att", attente.att}, {"verifieur", attente.verifieur}});
  // This return skips terminer_attente: after a failed call the sign-in stays pending and can be
  // asked about again.
  if (!reponse) return std::unexpected(reponse.error());

  const json& corps = reponse->corps;
  const bool objet = corps.is_object();
  if (reponse->status == 200 && objet) {
    auto en_attente = corps.find("attente");
    // Only the JSON value true means pending; 1 or "true" goes on to the token check.
    if (en_attente != corps.end() && *en_attente == json(true)) return std::string("attente");
    auto token = corps.find("token");
    if (token != corps.end() && token->is_string()) {
      auto ecrit = ecrire_session(app, etat, token->get<std::string>());
      if (!ecrit) return std::unexpected(ecrit.error());
      auto fini = terminer_attente(etat, attente.att);
      if (!fini) return std::unexpected(fini.error());
      return std::string("ok");
    }
  }
  // Reached on another status, or on a 200 without a string token: the answer is final, so the
  // pending entry goes.
  auto fini = terminer_attente(etat, attente.att);
  if (!fini) return std::unexpected(fini.error());
  return std::unexpected(erreur_de(corps));
}

std::expected<void, std::string> deconnexion(const Application& app, Etat& etat, Partage& p) {
  // The service's answer is ignored, so the local session ends even when the call fails.
  if (auto token = lire_session(app, etat))
    (void)appel_service(*p.client, app.config, "games/deconnexion.php", json{{"token", *token}});
  return ecrire_session(app, etat, std::nullopt);
}

}  // namespace vxg

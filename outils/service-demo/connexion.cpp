// Sign-in: the launcher starts it with a challenge, the user decides on a page standing in for the
// identity provider, and the launcher collects a session token with the matching verifier.
#include "pages.hpp"
#include "routes.hpp"
#include "service/verifieur.hpp"

namespace vxg::demo {
namespace {

using nlohmann::json;
using Horloge = std::chrono::steady_clock;

// The challenge is compared as text with sha256_hex(verifieur) in fin, so its form is fixed here:
// exactly 64 digits, with uppercase refused.
bool hex_minuscule_64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Strictly greater: with a lifetime of 600 s, a sign-in aged exactly 600 s still counts. The
// steady clock keeps changes of the system time from shortening or extending it.
bool expiree(const Noyau& n, const Connexion& c) { return Horloge::now() - c.debut > n.reglages().duree_connexion; }

// Expired sign-ins are kept a while so that a late poll still hears "expire", then dropped.
void purger(const Noyau& n, std::map<std::string, Connexion>& cx) {
  // With a lifetime of 600 s an entry is dropped after 1200 s. In between, fin answers 410;
  // afterwards the handle is simply unknown and gets 404.
  const auto limite = n.reglages().duree_connexion + std::chrono::minutes(10);
  std::erase_if(cx, [&](const auto& p) { return Horloge::now() - p.second.debut > limite; });
}

Reponse debut(Noyau& n, const json& corps, const std::string& client) {
  if (!n.reglages().connexion_configuree) return erreur(503, "non_configure");
  const std::string defi = texte(corps, "defi");
  if (!hex_minuscule_64(defi)) return erreur(400, "defi");
  // Two unrelated ids: att goes back to the launcher for polling, page appears in the browser's
  // address. Knowing the page address therefore does not give the handle that fin asks for.
  const std::string att = hex_aleatoire(16);
  const std::string page = hex_aleatoire(16);
  const bool trop = n.connexions([&](std::map<std::string, Connexion>& cx) {
    purger(n, cx);
    // Only this client's undecided, unexpired sign-ins count. Counting and inserting happen under
    // one lock, so two simultaneous starts cannot both take the last place. With a limit of 10,
    // the eleventh gets 429.
    std::size_t en_cours = 0;
    for (const auto& [_, c] : cx)
      if (c.client == client && c.etat == "attente" && !expiree(n, c)) ++en_cours;
    if (en_cours >= n.reglages().connexions_max) return true;
    cx[att] = Connexion{defi, page, client, Horloge::now()};
    return false;
  });
  if (trop) return erreur(429, "trop");
  return {200, {{"ok", true}, {"att", att}, {"url", n.origine() + "/connexion/" + page}}};
}

Reponse fin(Noyau& n, const json& corps) {
  const std::string att = texte(corps, "att");
  const std::string verifieur = texte(corps, "verifieur");
  std::optional<Connexion> autorisee;
  // The lambda returns an answer when the matter is settled under the lock, and nullopt only for
  // an authorised sign-in, which goes on to receive a token.
  std::optional<Reponse> reponse = n.connexions([&](std::map<std::string, Connexion>& cx) -> std::optional<Reponse> {
    auto it = cx.find(att);
    if (it == cx.end()) return erreur(404, "inconnue");
    // Only the holder of the verifier learns anything about the sign-in.
    if (sha256_hex(verifieur) != it->second.defi) return erreur(403, "verifieur");
    // Expiry is tested before the state, so an authorised sign-in collected too late is lost as
    // well. The entry is erased, and a further poll gets 404.
    if (expiree(n, it->second)) {
      cx.erase(it);
      return erreur(410, "expire");
    }
    // The entry stays in place here, so the launcher can poll again with the same handle and
    // verifier.
    if (it->second.etat == "attente") return Reponse{200, {{"ok", true}, {"attente", true}}};
    if (it->second.etat == "annule") {
      cx.erase(it);
      return erreur(403, "annule");
    }
    // Copied before the erase, which invalidates the iterator. Removing the entry under the lock
    // means two concurrent polls cannot both obtain a token. The copy keeps its start time, so
    // putting it back does not prolong it.
    autorisee = it->second;
    cx.erase(it);
    return std::nullopt;
  });
  if (reponse) return *reponse;

  const std::string token = hex_aleatoire(32);
  // modifier takes the same mutex as connexions, so it has to run after that lambda has returned.
  // Only the digest is stored; the token itself exists in this answer alone.
  Reponse r = n.modifier([&](Donnees& d) {
    d.sessions[sha256_hex(token)] = autorisee->compte;
    return Reponse{200, {{"ok", true}, {"token", token}}};
  });
  // A session that could not be saved leaves the sign-in to be collected again.
  if (r.status != 200) n.connexions([&](std::map<std::string, Connexion>& cx) { cx[att] = *autorisee; });
  return r;
}

Reponse deconnexion(Noyau& n, const json& corps) {
  const std::string token = texte(corps, "token");
  // Signing out without a token succeeds and spares a write to disk. An unknown token also gets
  // ok, because erasing an absent key does nothing.
  if (token.empty()) return {200, {{"ok", true}}};
  return n.modifier([&](Donnees& d) {
    d.sessions.erase(sha256_hex(token));
    return Reponse{200, {{"ok", true}}};
  });
}

// The sign-in with this page id, copied out; none when unknown or expired.
std::optional<Connexion> par_page(Noyau& n, const std::string& page) {
  // The map is keyed by att, so finding a page id takes a scan. Returning a copy lets the caller
  // build its HTML after the lock is released.
  return n.connexions([&](std::map<std::string, Connexion>& cx) -> std::optional<Connexion> {
    for (const auto& [_, c] : cx)
      if (c.page == page && !expiree(n, c)) return c;
    return std::nullopt;
  });
}

std::string page_perimee() {
  return page_html("Connexion", "<h1>Lien expiré</h1><p>Ce lien de connexion n'est plus valable. "
                                "Relance la connexion depuis Vexora Games.</p>");
}

void afficher(Noyau& n, const httplib::Request& req, httplib::Response& res) {
  auto c = par_page(n, req.matches[1]);
  if (!c) return repondre_html(res, 404, page_perimee());
  if (c->etat != "attente")
    return repondre_html(res, 200, page_html("Connexion", "<h1>Demande déjà traitée</h1><p>Tu peux fermer cette page.</p>"));
  std::string choix;
  // With a single account no selector is shown, the form sends no "compte" field, and decider
  // falls back to account 1.
  if (n.comptes().size() > 1) {
    choix = "<p><select name=\"compte\">";
    for (const auto& compte : n.comptes())
      choix += "<option value=\"" + std::to_string(compte.id) + "\">" + echapper_html(compte.nom) + " (@" +
               echapper_html(compte.discord) + ")</option>";
    choix += "</select></p>";
  }
  repondre_html(res, 200,
                page_html("Connexion avec Discord",
                          "<h1>Vexora Games</h1><p>Vexora Games demande l'accès à ton nom et ton avatar Discord.</p>"
                          "<form method=\"post\">" + choix +
                              "<button class=\"oui\" name=\"decision\" value=\"autoriser\">Autoriser</button>"
                              "<button class=\"non\" name=\"decision\" value=\"annuler\">Annuler</button></form>"));
}

void decider(Noyau& n, const httplib::Request& req, httplib::Response& res) {
  const std::string page = req.matches[1];
  const std::string decision = req.get_param_value("decision");
  // Account 1 is the one the Noyau constructor adds unconditionally, so it is a valid default when
  // the form has no selector.
  int compte = 1;
  if (req.has_param("compte")) {
    try {
      compte = std::stoi(req.get_param_value("compte"));
    } catch (const std::exception&) {
      // 0 belongs to no account, so text that is not a number, or a number too large for int, ends
      // in the 400 below.
      compte = 0;
    }
  }
  if ((decision != "autoriser" && decision != "annuler") || !n.compte(compte))
    return repondre_html(res, 400, page_html("Connexion", "<h1>Demande invalide</h1>"));
  // The state is tested again under the lock, because the form may have been open for a while. If
  // two tabs answer the same request, the first gets 1 and the second 2, hence 409; 0 stands for
  // unknown or expired.
  const int trouve = n.connexions([&](std::map<std::string, Connexion>& cx) {
    for (auto& [_, c] : cx) {
      if (c.page != page || expiree(n, c)) continue;
      if (c.etat != "attente") return 2;
      c.etat = decision == "autoriser" ? "autorise" : "annule";
      c.compte = compte;
      return 1;
    }
    return 0;
  });
  if (trouve == 0) return repondre_html(res, 404, page_perimee());
  if (trouve == 2)
    return repondre_html(res, 409, page_html("Connexion", "<h1>Demande déjà traitée</h1><p>Tu peux fermer cette page.</p>"));
  repondre_html(res, 200,
                page_html("Connexion", decision == "autoriser"
                                           ? "<h1>Connexion autorisée</h1><p>Tu peux revenir dans Vexora Games.</p>"
                                           : "<h1>Connexion annulée</h1><p>Tu peux fermer cette page.</p>"));
}

}  // namespace

void ajouter_connexion(Noyau& n, TableApi& api, httplib::Server& s) {
  api["games/connexion-debut.php"] = [&n](const json& c, const std::string& client) { return debut(n, c, client); };
  api["games/connexion-fin.php"] = [&n](const json& c, const std::string&) { return fin(n, c); };
  api["games/deconnexion.php"] = [&n](const json& c, const std::string&) { return deconnexion(n, c); };
  // The form has no action attribute, so the browser posts it back to its own address. Both routes
  // must therefore keep the same pattern, whose first group is the page id.
  s.Get("/connexion/([0-9a-f]+)", [&n](const httplib::Request& req, httplib::Response& res) { afficher(n, req, res); });
  s.Post("/connexion/([0-9a-f]+)", [&n](const httplib::Request& req, httplib::Response& res) { decider(n, req, res); });
}

}  // namespace vxg::demo

// The signed-in account: profile, download addresses and overlay links.
#include "routes.hpp"

namespace vxg::demo {
namespace {

using nlohmann::json;

// The account is dereferenced without a check: id must come from Noyau::session, which hands out
// only ids that compte() finds.
json profil(Noyau& n, int id) {
  const Compte& c = *n.compte(id);
  // The lambda runs with the mutex held, which is why acces takes the state as a parameter and
  // does no locking. Calling session or modifier in here would lock the same non-recursive mutex
  // twice.
  json jeux = n.lire([&](const Donnees& d) {
    json liste = json::array();
    for (const auto& jeu : catalogue()) {
      const std::string acces = n.acces(d, id, jeu.slug);
      json achat = nullptr;
      // No break: if the account has several purchases of one game, the last in the vector is
      // shown.
      for (const auto& a : d.achats)
        if (a.compte == id && a.slug == jeu.slug)
          achat = {{"ref", a.ref}, {"date", a.date}, {"montant", a.montant},
                   {"facture", n.origine() + "/facture.php?ref=" + a.ref}};
      liste.push_back({{"slug", jeu.slug}, {"nom", jeu.nom}, {"prix", prix_jeu},
                       {"acces", acces.empty() ? json(nullptr) : json(acces)}, {"achat", achat}});
    }
    return liste;
  });
  return {{"ok", true},
          {"compte",
           {{"id", c.id}, {"nom", c.nom}, {"discord", c.discord}, {"avatar", ""}, {"compte_vexora", c.compte_vexora},
            {"premium", c.premium},
            {"premium_jusqua", c.premium_jusqua ? json(*c.premium_jusqua) : json(nullptr)}}},
          {"jeux", jeux},
          {"vente", {{"active", n.reglages().vente_active}, {"mode", "demo"}, {"paypal", n.reglages().paypal}}}};
}

// The address of a file of the archives folder, once the caller is known to own the game.
Reponse adresse(Noyau& n, const json& corps, const char* membre_slug, const std::string& prefixe) {
  // Checks run from identity to game to ownership, so the answers are 401, then 404, then 403.
  auto id = n.session(corps);
  if (!id) return erreur(401, "session");
  const std::string slug = texte(corps, membre_slug);
  if (!jeu_par_slug_demo(slug)) return erreur(404, "jeu");
  const bool possede = n.lire([&](const Donnees& d) { return !n.acces(d, *id, slug).empty(); });
  if (!possede) return erreur(403, "non_possede");
  return {200, {{"ok", true}, {"url", n.origine() + "/telechargements/" + prefixe + slug + ".zip"}}};
}

Reponse overlay(Noyau& n, const Jeu& jeu, const json& corps) {
  auto id = n.session(corps);
  if (!id) return erreur(401, "session");
  if (texte(corps, "action") != "get") return erreur(400, "action");
  const std::string cle = std::to_string(*id) + "/" + jeu.slug;
  // Three outcomes share one optional: an empty string means no access, nullopt means access but
  // no link yet, anything else is the stored id.
  auto existant = n.lire([&](const Donnees& d) -> std::optional<std::string> {
    if (n.acces(d, *id, jeu.slug).empty()) return std::string();
    auto it = d.overlays.find(cle);
    if (it == d.overlays.end()) return std::nullopt;
    return it->second;
  });
  if (existant && existant->empty()) return erreur(403, "non_possede");
  if (existant) return {200, {{"ok", true}, {"id", *existant}}};
  // The link is made once per account and game, then stays the same.
  return n.modifier([&](Donnees& d) {
    // The lock was released since the lookup above, so another request may have added the link.
    // try_emplace then keeps the first id, and both callers receive the same 24 digits.
    auto [it, nouveau] = d.overlays.try_emplace(cle, hex_aleatoire(12));
    (void)nouveau;
    return Reponse{200, {{"ok", true}, {"id", it->second}}};
  });
}

}  // namespace

// The handlers keep references to n and to catalogue entries, so both must outlive the table.
void ajouter_compte(Noyau& n, TableApi& api) {
  api["games/moi.php"] = [&n](const json& c, const std::string&) {
    auto id = n.session(c);
    if (!id) return erreur(401, "session");
    return Reponse{200, profil(n, *id)};
  };
  api["game-url.php"] = [&n](const json& c, const std::string&) { return adresse(n, c, "game_id", ""); };
  api["games/pack.php"] = [&n](const json& c, const std::string&) { return adresse(n, c, "jeu", "pack-"); };
  for (const auto& jeu : catalogue())
    api[jeu.overlay_api] = [&n, &jeu](const json& c, const std::string&) { return overlay(n, jeu, c); };
}

}  // namespace vxg::demo

// Purchases: an order started by the launcher, paid or cancelled on a browser page, polled until
// it settles; the game is owned once paid.
#include <cctype>

#include "pages.hpp"
#include "routes.hpp"

namespace vxg::demo {
namespace {

using nlohmann::json;

// Order references need upper case because the payment routes match only 0-9 and A-F.
std::string majuscules(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// This is only the displayed text. The recorded purchase takes its amount from prix_jeu, so a
// price change concerns both.
std::string prix_texte() { return "49,99 €"; }

// The checks run in a fixed order and the first failure decides the answer: with sales closed, a
// player who already has the game gets "vente_fermee", not "deja".
Reponse achat(Noyau& n, const json& corps) {
  auto id = n.session(corps);
  if (!id) return erreur(401, "session");
  const std::string slug = texte(corps, "jeu");
  if (!jeu_par_slug_demo(slug)) return erreur(404, "jeu");
  if (!n.reglages().vente_active) return erreur(403, "vente_fermee");
  // Any kind of access blocks a new order here, whereas payer looks for "achat" in particular.
  if (n.lire([&](const Donnees& d) { return !n.acces(d, *id, slug).empty(); })) return erreur(409, "deja");
  // Only the JSON value true counts as the waiver; 1 or "true" is refused.
  if (!corps.contains("renonciation") || corps["renonciation"] != json(true)) return erreur(400, "renonciation");
  const std::string fournisseur = texte(corps, "fournisseur");
  if (fournisseur != "stripe" && fournisseur != "paypal") return erreur(400, "fournisseur");
  if (fournisseur == "paypal" && !n.reglages().paypal) return erreur(403, "paypal_indisponible");

  const std::string ref = "VXG-" + majuscules(hex_aleatoire(6));
  // The order starts as "attente" and grants nothing yet. The launcher opens the returned url in a
  // browser and polls etat_commande with the returned reference.
  return n.modifier([&](Donnees& d) {
    d.commandes[ref] = Commande{*id, slug, fournisseur, "attente", maintenant()};
    return Reponse{200, {{"ok", true}, {"url", n.origine() + "/paiement/" + ref}, {"commande", ref}}};
  });
}

Reponse etat_commande(Noyau& n, const json& corps) {
  auto id = n.session(corps);
  if (!id) return erreur(401, "session");
  const std::string ref = texte(corps, "commande");
  auto etat = n.lire([&](const Donnees& d) -> std::optional<std::string> {
    auto it = d.commandes.find(ref);
    // Another account's order gets the same answer as an unknown one, so the reply does not reveal
    // that the reference exists.
    if (it == d.commandes.end() || it->second.compte != *id) return std::nullopt;
    return it->second.etat;
  });
  if (!etat) return erreur(404, "commande");
  return {200, {{"ok", true}, {"etat", *etat}}};
}

// Falls back to the slug itself, so a page can still be shown when the game is no longer listed.
std::string nom_jeu(const std::string& slug) {
  const Jeu* j = jeu_par_slug_demo(slug);
  return j ? j->nom : slug;
}

// Only displays the order, working on a copy; the state changes in payer when the form is
// submitted.
void page_paiement(Noyau& n, const httplib::Request& req, httplib::Response& res) {
  const std::string ref = req.matches[1];
  auto c = n.lire([&](const Donnees& d) -> std::optional<Commande> {
    auto it = d.commandes.find(ref);
    if (it == d.commandes.end()) return std::nullopt;
    return it->second;
  });
  if (!c) return repondre_html(res, 404, page_html("Paiement", "<h1>Commande inconnue</h1>"));
  // A settled order gets a page without the form, so reloading it offers nothing more to submit.
  if (c->etat != "attente")
    return repondre_html(res, 200, page_html("Paiement", "<h1>Commande déjà " +
                                                             std::string(c->etat == "paye" ? "payée" : "annulée") +
                                                             "</h1><p>Tu peux fermer cette page.</p>"));
  const std::string moyen = c->fournisseur == "paypal" ? "PayPal" : "carte";
  // The form names no action, so the browser posts back to the same address, which reaches payer;
  // the button clicked supplies the decision value.
  repondre_html(res, 200,
                page_html("Paiement", "<h1>" + echapper_html(nom_jeu(c->slug)) + "</h1><p>Commande " +
                                          echapper_html(ref) + " · " + prix_texte() + " par " + moyen +
                                          "</p><form method=\"post\">"
                                          "<button class=\"oui\" name=\"decision\" value=\"payer\">Payer " +
                                          prix_texte() +
                                          "</button>"
                                          "<button class=\"non\" name=\"decision\" value=\"annuler\">Annuler</button>"
                                          "</form>"));
}

void payer(Noyau& n, const httplib::Request& req, httplib::Response& res) {
  const std::string ref = req.matches[1];
  const std::string decision = req.get_param_value("decision");
  // Checked before the data is touched, so that below, anything other than "payer" can only mean
  // "annuler".
  if (decision != "payer" && decision != "annuler")
    return repondre_html(res, 400, page_html("Paiement", "<h1>Demande invalide</h1>"));
  // The test for "attente" and the change of state share one callback. A second submission finds
  // "paye" or "annule" and gets 409, so one order cannot add two purchases.
  Reponse r = n.modifier([&](Donnees& d) {
    auto it = d.commandes.find(ref);
    if (it == d.commandes.end()) return erreur(404, "commande");
    Commande& c = it->second;
    if (c.etat != "attente") return erreur(409, c.etat);
    c.etat = decision == "payer" ? "paye" : "annule";
    // Two orders for the same game can both be waiting. If the first is paid, paying the second
    // settles it without adding another purchase; access of another kind does not prevent the
    // record.
    if (c.etat == "paye" && n.acces(d, c.compte, c.slug) != "achat")
      d.achats.push_back(Achat{c.compte, c.slug, ref, maintenant(), prix_jeu, c.fournisseur});
    return Reponse{200, {{"ok", true}, {"etat", c.etat}}};
  });
  if (r.status == 404) return repondre_html(res, 404, page_html("Paiement", "<h1>Commande inconnue</h1>"));
  if (r.status == 409)
    return repondre_html(res, 409, page_html("Paiement", "<h1>Commande déjà traitée</h1><p>Tu peux fermer cette page.</p>"));
  // The callback itself returns only 200, 404 or 409, so any other status comes from modifier.
  if (r.status != 200) return repondre_html(res, r.status, page_html("Paiement", "<h1>Erreur du service</h1>"));
  repondre_html(res, 200,
                page_html("Paiement", decision == "payer"
                                          ? "<h1>Paiement reçu</h1><p>Merci ! Retourne dans Vexora Games.</p>"
                                          : "<h1>Paiement annulé</h1><p>Rien n'a été débité.</p>"));
}

// Searches the purchases, not the orders, so a waiting or cancelled order has no invoice.
void facture(Noyau& n, const httplib::Request& req, httplib::Response& res) {
  const std::string ref = req.get_param_value("ref");
  auto a = n.lire([&](const Donnees& d) -> std::optional<Achat> {
    for (const auto& x : d.achats)
      if (x.ref == ref) return x;
    return std::nullopt;
  });
  if (!a) return repondre_html(res, 404, page_html("Facture", "<h1>Facture introuvable</h1>"));
  repondre_html(res, 200,
                page_html("Facture " + a->ref, "<h1>Facture " + echapper_html(a->ref) + "</h1><p>" +
                                                   echapper_html(nom_jeu(a->slug)) + "<br>" + prix_texte() +
                                                   " TTC<br>" + echapper_html(a->date) + "</p>"));
}

}  // namespace

// Registers the launcher's JSON calls in the table and the browser's pages on the server. The
// handlers keep a reference to n, which must therefore outlive both api and s.
void ajouter_achat(Noyau& n, TableApi& api, httplib::Server& s) {
  api["games/achat.php"] = [&n](const json& c, const std::string&) { return achat(n, c); };
  api["games/achat-etat.php"] = [&n](const json& c, const std::string&) { return etat_commande(n, c); };
  // The captured group becomes matches[1] in both handlers. GET and POST share the pattern, since
  // the page posts to its own address.
  s.Get("/paiement/(VXG-[0-9A-F]+)", [&n](const httplib::Request& q, httplib::Response& r) { page_paiement(n, q, r); });
  s.Post("/paiement/(VXG-[0-9A-F]+)", [&n](const httplib::Request& q, httplib::Response& r) { payer(n, q, r); });
  s.Get("/facture.php", [&n](const httplib::Request& q, httplib::Response& r) { facture(n, q, r); });
  s.Get("/cgv.php", [](const httplib::Request&, httplib::Response& r) {
    repondre_html(r, 200,
                  page_html("Conditions générales de vente",
                            "<h1 id=\"vexora-games\">Conditions générales de vente</h1><p>Service de démonstration : "
                            "aucun paiement réel n'est effectué.</p>"));
  });
}

}  // namespace vxg::demo

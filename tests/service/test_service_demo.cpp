// The stand-in service as the launcher's peer: what it answers must hold for the launcher's own
// commands, and it must keep its word across a restart.
#include <gtest/gtest.h>

#include <fstream>

#include "banc.hpp"
#include "catalogue/catalogue.hpp"
#include "etat/session.hpp"
#include "service/appel_service.hpp"
#include "service/commandes_service.hpp"
#include "service/verifieur.hpp"

namespace vxg::test {
namespace {

using nlohmann::json;

// Signs the bench in the way a player does: the start step opens an address, the last one the
// platform recorded is the service's page, and the form posted there makes the decision that the
// wait step then collects. The order matters, since the wait needs a decision already made. An
// ASSERT failing here leaves this helper only; the calling test is marked as failed but goes on.
void connecter(Banc& banc, int compte = 1) {
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  auto r = poster_formulaire(*client_commun(), banc.plateforme.adresses_ouvertes().back(),
                             "decision=autoriser&compte=" + std::to_string(compte));
  ASSERT_EQ(r.status, 200);
  ASSERT_EQ(connexion_attendre(banc.app, banc.etat, banc.p), "ok");
}

// Goes through the launcher's own api(), so a path must be on its allow-list. The result holds the
// HTTP code under "status" and the answer under "corps". A failed call gives a JSON null, on which
// the callers' lookups find null and fail their comparisons.
json appeler(Banc& banc, const std::string& chemin, json corps = json::object()) {
  auto r = api(banc.app, banc.etat, banc.p, chemin, corps);
  EXPECT_TRUE(r) << chemin;
  return r ? *r : json();
}

// A path outside the front end's allow-list, with the session's token, as the installation does.
ReponseService direct(Banc& banc, const std::string& chemin, json corps) {
  // Needs a stored session, so connecter comes first. The body is a by-value copy, so adding the
  // token leaves the caller's object as it was.
  corps["token"] = *lire_session(banc.app, banc.etat);
  auto r = appel_service(*banc.p.client, banc.app.config, chemin, corps);
  EXPECT_TRUE(r);
  return r ? *r : ReponseService{};
}

// Returns a copy, because callers pass the profile as a temporary that is gone after the call. A
// slug that is not listed gives a JSON null.
json entree(const json& profil, const std::string& slug) {
  for (const auto& j : profil["jeux"])
    if (j["slug"] == slug) return j;
  return nullptr;
}

// Sends the waiver as true, without which the service refuses the sale with 400; RefusDeVente
// builds its own bodies to test that.
json acheter(Banc& banc, const std::string& slug, const std::string& fournisseur = "stripe") {
  return appeler(banc, "games/achat.php", {{"jeu", slug}, {"renonciation", true}, {"fournisseur", fournisseur}});
}

TEST(ServiceDemo, ProfilDUnNouveauCompte) {
  Demo demo;
  Banc banc(demo.origine());
  connecter(banc);
  json r = appeler(banc, "games/moi.php");
  // Stops here on a refusal: p is const, and reading a missing key of a const JSON object is not
  // allowed.
  ASSERT_EQ(r["status"], 200);
  const json& p = r["corps"];
  EXPECT_EQ(p["ok"], true);
  EXPECT_EQ(p["compte"]["id"], 1);
  EXPECT_EQ(p["compte"]["premium"], false);
  EXPECT_TRUE(p["compte"]["premium_jusqua"].is_null());
  // Compares the whole object, so a key added or missing fails as well as a wrong value.
  EXPECT_EQ(p["vente"], json({{"active", true}, {"mode", "demo"}, {"paypal", true}}));
  ASSERT_EQ(p["jeux"].size(), catalogue().size());
  // Compared index by index: the profile must list the games in catalogue order, without an extra
  // or a missing one.
  for (std::size_t i = 0; i < catalogue().size(); ++i) {
    EXPECT_EQ(p["jeux"][i]["slug"], catalogue()[i].slug);
    EXPECT_EQ(p["jeux"][i]["nom"], catalogue()[i].nom);
    EXPECT_EQ(p["jeux"][i]["prix"], 49.99);
    EXPECT_TRUE(p["jeux"][i]["acces"].is_null());
    EXPECT_TRUE(p["jeux"][i]["achat"].is_null());
  }
  // An unknown token is a lost session.
  auto inconnu = appel_service(*banc.p.client, banc.app.config, "games/moi.php", {{"token", std::string(64, 'f')}});
  ASSERT_TRUE(inconnu);
  EXPECT_EQ(inconnu->status, 401);
}

TEST(ServiceDemo, AchatPayeDansLaPageDePaiement) {
  Demo demo;
  Banc banc(demo.origine());
  connecter(banc);
  // The same request is made again after payment, which shows that the purchase is what opens the
  // download.
  EXPECT_EQ(direct(banc, "game-url.php", {{"game_id", "zandor"}}).corps["error"], "non_possede");

  json debut = acheter(banc, "zandor");
  ASSERT_EQ(debut["status"], 200);
  const std::string url = debut["corps"]["url"], commande = debut["corps"]["commande"];
  EXPECT_TRUE(url.starts_with(demo.origine() + "/")) << url;
  // Starting a purchase grants nothing: the order stays pending until its page receives a
  // decision.
  EXPECT_EQ(appeler(banc, "games/achat-etat.php", {{"commande", commande}})["corps"]["etat"], "attente");

  auto page = client_commun()->obtenir(url);
  ASSERT_TRUE(page);
  EXPECT_NE(page->second.find("Payer"), std::string::npos);
  EXPECT_EQ(poster_formulaire(*client_commun(), url, "decision=payer").status, 200);
  // The first decision is final. Cancelling after paying gets 409, and the state read next is
  // still "paye".
  EXPECT_EQ(poster_formulaire(*client_commun(), url, "decision=annuler").status, 409);
  EXPECT_EQ(appeler(banc, "games/achat-etat.php", {{"commande", commande}})["corps"]["etat"], "paye");

  json jeu = entree(appeler(banc, "games/moi.php")["corps"], "zandor");
  EXPECT_EQ(jeu["acces"], "achat");
  // The profile must carry the reference handed out when the purchase began, tying the game to
  // that order.
  EXPECT_EQ(jeu["achat"]["ref"], commande);
  EXPECT_EQ(jeu["achat"]["montant"], 49.99);
  EXPECT_EQ(std::string(jeu["achat"]["date"]).size(), 19u);
  const std::string facture = jeu["achat"]["facture"];
  EXPECT_TRUE(facture.starts_with(demo.origine() + "/"));
  auto f = client_commun()->obtenir(facture);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->first.status, 200);

  auto adresse = direct(banc, "game-url.php", {{"game_id", "zandor"}});
  EXPECT_EQ(adresse.status, 200);
  EXPECT_EQ(adresse.corps["url"], demo.origine() + "/telechargements/zandor.zip");
  json pack = appeler(banc, "games/pack.php", {{"jeu", "zandor"}});
  EXPECT_EQ(pack["corps"]["url"], demo.origine() + "/telechargements/pack-zandor.zip");
  // A game already owned cannot be ordered again, so a second click does not open a second
  // payment.
  json encore = acheter(banc, "zandor");
  EXPECT_EQ(encore["status"], 409);
  EXPECT_EQ(encore["corps"]["error"], "deja");
}

TEST(ServiceDemo, AchatAnnule) {
  Demo demo;
  Banc banc(demo.origine());
  connecter(banc);
  json debut = acheter(banc, "quillot", "paypal");
  ASSERT_EQ(debut["status"], 200);
  // Cancelling is a decision the page accepts, hence 200. The order then ends as "annule" and the
  // game stays without access.
  EXPECT_EQ(poster_formulaire(*client_commun(), debut["corps"]["url"], "decision=annuler").status, 200);
  EXPECT_EQ(appeler(banc, "games/achat-etat.php", {{"commande", debut["corps"]["commande"]}})["corps"]["etat"],
            "annule");
  EXPECT_TRUE(entree(appeler(banc, "games/moi.php")["corps"], "quillot")["acces"].is_null());
  EXPECT_EQ(direct(banc, "games/pack.php", {{"jeu", "quillot"}}).status, 403);
}

TEST(ServiceDemo, CommandeDUnAutreCompteInconnue) {
  // Account 2 is the premium one, and both tests that sign in with it turn this setting on first.
  Demo demo([](demo::Reglages& r) { r.compte_premium = true; });
  Banc a(demo.origine()), b(demo.origine());
  connecter(a, 1);
  connecter(b, 2);
  json debut = acheter(a, "zandor");
  // The order exists but belongs to account 1. The answer is 404, as for an unknown order, rather
  // than a refusal that would confirm the reference.
  EXPECT_EQ(appeler(b, "games/achat-etat.php", {{"commande", debut["corps"]["commande"]}})["status"], 404);
}

// One refused sale: the settings to change before the service starts, the body to send and the
// answer expected. An empty regler stands for the default settings.
struct CasVente {
  const char* nom;
  std::function<void(demo::Reglages&)> regler;
  json corps;
  int status;
  const char* erreur;
};

TEST(ServiceDemo, RefusDeVente) {
  // Each case departs from a sale that would pass in one respect, so the error code names its
  // cause. PayPal closed needs both the setting and a purchase asking for PayPal. "ZANDOR" shows
  // that slugs are matched with their case.
  const CasVente cas[] = {
      {"vente fermée", [](demo::Reglages& r) { r.vente_active = false; },
       {{"jeu", "zandor"}, {"renonciation", true}, {"fournisseur", "stripe"}}, 403, "vente_fermee"},
      {"PayPal fermé", [](demo::Reglages& r) { r.paypal = false; },
       {{"jeu", "zandor"}, {"renonciation", true}, {"fournisseur", "paypal"}}, 403, "paypal_indisponible"},
      {"sans renonciation", {}, {{"jeu", "zandor"}, {"renonciation", false}, {"fournisseur", "stripe"}}, 400,
       "renonciation"},
      {"fournisseur inconnu", {}, {{"jeu", "zandor"}, {"renonciation", true}, {"fournisseur", "cb"}}, 400,
       "fournisseur"},
      {"jeu inconnu", {}, {{"jeu", "ZANDOR"}, {"renonciation", true}, {"fournisseur", "stripe"}}, 404, "jeu"},
  };
  for (const auto& c : cas) {
    // A new service for each case keeps one case's settings and orders out of the next.
    Demo demo(c.regler);
    Banc banc(demo.origine());
    connecter(banc);
    json r = appeler(banc, "games/achat.php", c.corps);
    EXPECT_EQ(r["status"], c.status) << c.nom;
    EXPECT_EQ(r["corps"]["error"], c.erreur) << c.nom;
  }
  // Closing PayPal closes that provider alone: the profile announces it, and a Stripe purchase
  // still starts.
  Demo sans_paypal([](demo::Reglages& r) { r.paypal = false; });
  Banc banc(sans_paypal.origine());
  connecter(banc);
  EXPECT_EQ(appeler(banc, "games/moi.php")["corps"]["vente"]["paypal"], false);
  EXPECT_EQ(acheter(banc, "zandor", "stripe")["status"], 200);
}

TEST(ServiceDemo, ComptePremiumEtOverlays) {
  Demo demo([](demo::Reglages& r) { r.compte_premium = true; });
  Banc banc(demo.origine());
  connecter(banc, 2);
  json p = appeler(banc, "games/moi.php")["corps"];
  EXPECT_EQ(p["compte"]["premium"], true);
  EXPECT_TRUE(p["compte"]["premium_jusqua"].is_string());
  // Premium opens the whole catalogue without an order, which is why buying one of these games is
  // then refused as already owned.
  for (const auto& j : p["jeux"]) EXPECT_EQ(j["acces"], "premium");
  EXPECT_EQ(acheter(banc, "grux-tanvel")["corps"]["error"], "deja");
  EXPECT_EQ(direct(banc, "game-url.php", {{"game_id", "grux-tanvel"}}).status, 200);

  // Gathers one overlay id per game. A set drops duplicates, so its final size equals the
  // catalogue's only if no two games share an id.
  std::set<std::string> ids;
  for (const auto& jeu : catalogue()) {
    json r = appeler(banc, jeu.overlay_api, {{"action", "get"}});
    ASSERT_EQ(r["status"], 200) << jeu.overlay_api;
    EXPECT_EQ(r["corps"]["ok"], true);
    const std::string id = r["corps"]["id"];
    EXPECT_FALSE(id.empty());
    // Asking again must return the same id and not create another, since an address already in use
    // would stop matching.
    EXPECT_EQ(appeler(banc, jeu.overlay_api, {{"action", "get"}})["corps"]["id"], id) << "stable";
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), catalogue().size());
  // This account may use the overlay, so the 400 comes from the unknown action and not from a lack
  // of access.
  EXPECT_EQ(appeler(banc, "kestrad/overlay.php", {{"action", "supprimer"}})["status"], 400);
}

TEST(ServiceDemo, OverlayRefuseSansLeJeu) {
  Demo demo;
  Banc banc(demo.origine());
  connecter(banc);
  json r = appeler(banc, "orvane/overlay.php", {{"action", "get"}});
  EXPECT_EQ(r["status"], 403);
  // Holds whether "ok" is false or absent; what counts is that a refusal does not read as a
  // success.
  EXPECT_NE(r["corps"]["ok"], true);
}

TEST(ServiceDemo, UnRedemarrageGardeSessionsAchatsEtOverlays) {
  Demo demo;
  // These three strings are what the test carries across the restart, to compare with what the
  // service gives back.
  std::string token, commande, overlay;
  {
    // The inner scope ends the first bench before the service restarts.
    Banc banc(demo.origine());
    connecter(banc);
    token = *lire_session(banc.app, banc.etat);
    json debut = acheter(banc, "vexora-kestrad");
    commande = debut["corps"]["commande"];
    ASSERT_EQ(poster_formulaire(*client_commun(), debut["corps"]["url"], "decision=payer").status, 200);
    overlay = appeler(banc, "kestrad/overlay.php", {{"action", "get"}})["corps"]["id"];
  }
  demo.redemarrer();
  // The origin is asked for again, so the test does not rely on the address staying the same after
  // a restart.
  Banc banc(demo.origine());
  // The old token is put back without a new login, so the 200 that follows can only come from a
  // session the service kept.
  ASSERT_TRUE(ecrire_session(banc.app, banc.etat, token));
  json p = appeler(banc, "games/moi.php");
  ASSERT_EQ(p["status"], 200);
  EXPECT_EQ(entree(p["corps"], "vexora-kestrad")["achat"]["ref"], commande);
  EXPECT_EQ(appeler(banc, "kestrad/overlay.php", {{"action", "get"}})["corps"]["id"], overlay);
  // The token itself is not written in the service's file.
  std::ifstream f(demo.reglages.donnees / "service-demo.json");
  // The parentheses around the first iterator are needed: without them this line would declare a
  // function and not a string.
  std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(texte.find(token), std::string::npos);
  // Finding the token's hash shows that the file was read and holds the session. The check above
  // would also pass on an empty string.
  EXPECT_NE(texte.find(sha256_hex(token)), std::string::npos);
}

// A state file cut short must stop the service from starting. Starting empty and saving over it
// would lose the sessions and purchases it held, so the text is compared again afterwards.
TEST(ServiceDemo, FichierDEtatIllisibleRefuseEtIntact) {
  DossierTemporaire d;
  // The temporary stream closes at the end of this statement, so the text is on disk before creer
  // reads it.
  std::ofstream(d.chemin() / "service-demo.json") << "{\"sessions\":";
  demo::Reglages r;
  r.donnees = d.chemin();
  // The certificate and key are filled in too, since creer could otherwise fail for a reason other
  // than the state file.
  r.certificat = dossier_deploiement() / "serveur.pem";
  r.cle = dossier_deploiement() / "serveur.key";
  EXPECT_FALSE(demo::ServiceDemo::creer(r));
  std::ifstream f(d.chemin() / "service-demo.json");
  std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(texte, "{\"sessions\":");
}

TEST(ServiceDemo, MauvaisVerifieurNApprendRienEtNeTerminePas) {
  Demo demo;
  Banc banc(demo.origine());
  // Nobody answers the login page in this test, so the right verifier can get no more than
  // "attente".
  auto d = nouveau_defi();
  auto debut = appel_service(*banc.p.client, banc.app.config, "games/connexion-debut.php", {{"defi", d->defi}});
  ASSERT_TRUE(debut);
  const std::string att = debut->corps["att"];
  auto faux = appel_service(*banc.p.client, banc.app.config, "games/connexion-fin.php",
                            {{"att", att}, {"verifieur", std::string(64, 'x')}});
  EXPECT_EQ(faux->status, 403);
  // The refusal must not say whether a decision is pending. The wrong try does not use up the
  // attempt either: the right verifier is accepted next with the same att.
  EXPECT_FALSE(faux->corps.contains("attente"));
  auto vrai = appel_service(*banc.p.client, banc.app.config, "games/connexion-fin.php",
                            {{"att", att}, {"verifieur", d->verifieur}});
  EXPECT_EQ(vrai->corps["attente"], true);
  auto mauvais_defi = appel_service(*banc.p.client, banc.app.config, "games/connexion-debut.php", {{"defi", "ABC"}});
  EXPECT_EQ(mauvais_defi->status, 400);
}

TEST(ServiceDemo, PageDeConnexionUneSeuleDecision) {
  Demo demo;
  Banc banc(demo.origine());
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  const std::string page = banc.plateforme.adresses_ouvertes().back();
  // An invalid form does not count as the decision. After an unknown choice and an unknown
  // account, both 400, cancelling still gets 200; only then is the page closed, and authorising
  // gets 409.
  EXPECT_EQ(poster_formulaire(*client_commun(), page, "decision=peut-etre").status, 400);
  EXPECT_EQ(poster_formulaire(*client_commun(), page, "decision=autoriser&compte=7").status, 400);
  EXPECT_EQ(poster_formulaire(*client_commun(), page, "decision=annuler").status, 200);
  EXPECT_EQ(poster_formulaire(*client_commun(), page, "decision=autoriser").status, 409);
  // The launcher receives the cancellation as an error value, not as one of the successful results
  // such as "ok".
  EXPECT_EQ(connexion_attendre(banc.app, banc.etat, banc.p).error(), "annule");
  EXPECT_EQ(poster_formulaire(*client_commun(), demo.origine() + "/connexion/0123abcd", "decision=autoriser").status,
            404);
}

TEST(ServiceDemo, ArchivesServiesDepuisLeDossier) {
  Demo demo;
  const auto archives = demo.reglages.donnees / "archives";
  // The service is already running when the files are written, so serving them cannot rest on a
  // list made at its start.
  std::filesystem::create_directories(archives);
  const std::string zip(100000, 'Z');
  std::ofstream(archives / "zandor.zip", std::ios::binary) << zip;
  std::ofstream(archives / "zandor.zip.sig") << "untrusted comment: x\n";
  std::ofstream(archives / "games.json") << "[{\"id\":\"zandor\",\"version\":\"7.0.0\"}]";

  auto r = client_commun()->obtenir(demo.origine() + "/telechargements/zandor.zip");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->first.status, 200);
  EXPECT_EQ(r->second, zip);
  EXPECT_EQ(r->first.taille(), zip.size());
  EXPECT_EQ(r->first.entete("content-disposition"), "attachment; filename=\"zandor.zip\"");
  // The signature has two addresses, its own file name and the archive's with ?sig=1, and both
  // must give the same text.
  for (const std::string sig : {"/telechargements/zandor.zip.sig", "/telechargements/zandor.zip?sig=1"}) {
    auto s = client_commun()->obtenir(demo.origine() + sig);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->second, "untrusted comment: x\n") << sig;
  }
  // service-demo.json lies one level above the archives folder, so both encoded forms of ../ would
  // reach it if they were decoded and joined as they are. They get the same 404 as an archive that
  // is not there.
  for (const std::string absent : {"/telechargements/orvane.zip", "/telechargements/%2E%2E%2Fservice-demo.json",
                                   "/telechargements/..%2Fservice-demo.json", "/telechargements/.hidden"}) {
    auto a = client_commun()->obtenir(demo.origine() + absent);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->first.status, 404) << absent;
  }
  // The game list sits in the archives folder but is served under /launcher/.
  auto g = client_commun()->obtenir(demo.origine() + "/launcher/games.json");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->second, "[{\"id\":\"zandor\",\"version\":\"7.0.0\"}]");
}

// A cut download asks the rest of an archive with Range, guarded by the validator it was given.
TEST(ServiceDemo, ArchivesServiesParPlages) {
  Demo demo;
  const auto archives = demo.reglages.donnees / "archives";
  std::filesystem::create_directories(archives);
  std::string zip(100000, '\0');
  // Gives bytes that change with their position, repeating every 251, so a slice taken from the
  // wrong offset is noticed. Byte 0 is 0, while byte 40000 is 280000 % 251 = 135.
  for (std::size_t i = 0; i < zip.size(); ++i) zip[i] = static_cast<char>(i * 7 % 251);
  std::ofstream(archives / "zandor.zip", std::ios::binary) << zip;
  const std::string adresse = demo.origine() + "/telechargements/zandor.zip";

  struct Reponse {
    long status = 0;
    std::string corps;
    std::optional<std::string> etag, date, plage;
  };
  // Makes one request with the given headers and gathers status, validators and body as they
  // arrive. A 416 is still a completed exchange, so fin must hold a value for it too.
  auto obtenir = [&](const std::vector<std::string>& entetes) {
    Reponse r;
    auto fin = client_commun()->telecharger(
        adresse,
        [&](const ReponseHttp& h) {
          r.status = h.status;
          r.etag = h.entete("etag");
          r.date = h.entete("last-modified");
          r.plage = h.entete("content-range");
          return true;
        },
        [&](std::string_view m) {
          r.corps.append(m);
          return true;
        },
        entetes);
    EXPECT_TRUE(fin.has_value());
    return r;
  };
  const Reponse entiere = obtenir({});
  ASSERT_EQ(entiere.status, 200);
  EXPECT_EQ(entiere.corps, zip);
  // The tag must begin with a quote, not with W/: If-Range accepts only a strong validator, and
  // the cases below reuse both this tag and the date.
  ASSERT_TRUE(entiere.etag && entiere.etag->starts_with('"') && entiere.date);

  struct Cas {
    std::string range, si_plage;
    long status;
    std::string corps;
    std::optional<std::string> plage;
  };
  // The archive's last byte is 99999. So "40000-" gives 60000 bytes, "-10" the last ten from
  // 99990, and "100000-" starts past the end and gets 416 with the size alone. A tag that differs
  // or is weak, or a list of ranges, gets the whole file with 200 and no Content-Range.
  const Cas cas[] = {
      {"bytes=40000-", "", 206, zip.substr(40000), "bytes 40000-99999/100000"},
      {"bytes=40000-", *entiere.etag, 206, zip.substr(40000), "bytes 40000-99999/100000"},
      {"bytes=40000-", *entiere.date, 206, zip.substr(40000), "bytes 40000-99999/100000"},
      {"bytes=40000-", "\"autre\"", 200, zip, std::nullopt},
      {"bytes=40000-", "W/" + *entiere.etag, 200, zip, std::nullopt},
      {"bytes=10-19", "", 206, zip.substr(10, 10), "bytes 10-19/100000"},
      {"bytes=-10", "", 206, zip.substr(99990), "bytes 99990-99999/100000"},
      {"bytes=99999-", "", 206, zip.substr(99999), "bytes 99999-99999/100000"},
      {"bytes=100000-", "", 416, "", "bytes */100000"},
      {"bytes=0-9,20-29", "", 200, zip, std::nullopt},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.range + " / " + c.si_plage);
    std::vector<std::string> entetes = {"Range: " + c.range};
    // An empty si_plage sends no If-Range header at all, which is the unconditional case.
    if (!c.si_plage.empty()) entetes.push_back("If-Range: " + c.si_plage);
    const Reponse r = obtenir(entetes);
    EXPECT_EQ(r.status, c.status);
    // Compared inside EXPECT_TRUE so that a failure prints a size and not 100000 raw bytes.
    EXPECT_TRUE(r.corps == c.corps) << r.corps.size() << " bytes";
    EXPECT_EQ(r.plage, c.plage);
  }

  // The file replaced since: the old validator gets the whole new file.
  std::filesystem::last_write_time(archives / "zandor.zip",
                                   std::filesystem::last_write_time(archives / "zandor.zip") + std::chrono::seconds(5));
  const Reponse apres = obtenir({"Range: bytes=40000-", "If-Range: " + *entiere.etag});
  EXPECT_EQ(apres.status, 200);
  EXPECT_TRUE(apres.corps == zip) << apres.corps.size() << " bytes";
  // The bytes have not changed, only the write time, so the tag has to depend on that time.
  EXPECT_NE(apres.etag, entiere.etag);
}

TEST(ServiceDemo, ManifesteDeMiseAJour) {
  for (const std::string version : {"0.1.1", "0.2.0"}) {
    // The manifest must offer the version given in the settings, whichever it is, so an update can
    // be staged at will.
    Demo demo([&](demo::Reglages& r) { r.version_offerte = version; });
    auto r = client_commun()->obtenir(demo.origine() + "/games-launcher/latest.json");
    ASSERT_TRUE(r);
    json m = json::parse(r->second);
    EXPECT_EQ(m["version"], version);
    EXPECT_TRUE(m.contains("notes") && m.contains("pub_date"));
    // Downloads named by the manifest must stay on this service's origin, so that following one
    // does not leave the bench.
    for (const auto& [cible, p] : m["platforms"].items())
      EXPECT_TRUE(std::string(p["url"]).starts_with(demo.origine() + "/telechargements/")) << cible;
  }
}

TEST(ServiceDemo, PagesOverlay) {
  Demo demo;
  for (const auto& jeu : catalogue()) {
    // No login is made and the id was not issued by the service: the page itself is served all the
    // same.
    auto r = client_commun()->obtenir(demo.origine() + "/launcher/" + jeu.court + "/overlay/?id=abc");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->first.status, 200) << jeu.court;
    EXPECT_NE(r->second.find("1080px"), std::string::npos);
    for (const auto& route : jeu.routes) {
      // The closing quote belongs to the search, so a route that is the beginning of a longer one
      // does not match it. The check works both ways: routes for which route_sans_pseudo is true
      // must be absent, the others present.
      const bool montree = r->second.find("data-route=\"" + route + "\"") != std::string::npos;
      EXPECT_EQ(montree, !route_sans_pseudo(jeu, route)) << jeu.court << "/" << route;
    }
  }
  auto inconnu = client_commun()->obtenir(demo.origine() + "/launcher/inconnu/overlay/");
  ASSERT_TRUE(inconnu);
  EXPECT_EQ(inconnu->first.status, 404);
}

}  // namespace
}  // namespace vxg::test

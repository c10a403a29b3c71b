/*
 * Follows a sign-in from its secret to sign-out. connexion_demarrer sends the hash of a new
 * secret, stores the pending attempt in etat.attente and opens the page; connexion_attendre then
 * sends the secret with the attempt's handle and reports "attente", "ok" once the token is saved,
 * or an error. Without a pending attempt it fails with "aucune". A final answer from the service
 * clears the attempt, while a network failure or a token that cannot be saved keeps it for another
 * try. The demo service plays the normal course, and a scripted server gives the odd answers.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "banc.hpp"
#include "etat/session.hpp"
#include "etat/verrou.hpp"
#include "service/commandes_service.hpp"
#include "service/verifieur.hpp"

namespace vxg::test {
namespace {

using nlohmann::json;

// Accepts the URL-safe base64 alphabet without '=' padding. An empty text passes, so the length is
// checked separately.
bool alphabet_url_base64(const std::string& s) {
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

TEST(Verifieur, SoixanteQuatreCaracteresUrlEtDefiSha256) {
  // With random secrets a repeat among 50 is practically impossible, so a smaller set would mean
  // that calls share their randomness.
  std::set<std::string> vus;
  for (int i = 0; i < 50; ++i) {
    auto d = nouveau_defi();
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->verifieur.size(), 64u);
    EXPECT_TRUE(alphabet_url_base64(d->verifieur)) << d->verifieur;
    // The hash is taken over the 64 characters as text, not over the bytes they might decode to.
    EXPECT_EQ(d->defi, sha256_hex(d->verifieur));
    vus.insert(d->verifieur);
  }
  EXPECT_EQ(vus.size(), 50u);
  // Known answer: SHA-256 of "abc".
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Sign-in against the stand-in service, approved or refused in its browser page by an HTTP call.
struct Connexion : ::testing::Test {
  // The demo is declared first, so it is already running when the Banc asks for its origin.
  Connexion() : banc(demo.origine()) {}
  // The latest address opened, so after several starts it belongs to the newest attempt.
  std::string page() {
    auto ouvertes = banc.plateforme.adresses_ouvertes();
    return ouvertes.empty() ? std::string() : ouvertes.back();
  }
  // Needs a page to have been opened, so it comes after a successful connexion_demarrer. The form
  // is posted to that same address, as the page in the browser would do.
  void decider(const std::string& decision, const std::string& en_plus = "") {
    auto r = poster_formulaire(*client_commun(), page(), "decision=" + decision + en_plus);
    ASSERT_EQ(r.status, 200);
  }
  Demo demo;
  Banc banc;
};

TEST_F(Connexion, ParcoursCompletAutorise) {
  // Waiting before any start must be reported, not treated as a sign-in still in progress.
  auto aucune = connexion_attendre(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(aucune);
  EXPECT_EQ(aucune.error(), "aucune");

  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  ASSERT_EQ(banc.plateforme.adresses_ouvertes().size(), 1u);
  EXPECT_TRUE(page().starts_with(banc.app.config.prefixe_connexion)) << page();
  // Comparing the result with a text is also false when it holds an error, so this checks success
  // and value together.
  EXPECT_EQ(connexion_attendre(banc.app, banc.etat, banc.p), "attente");

  // Merely loading the page decides nothing: the attempt is settled by the form that decider
  // posts.
  auto html = client_commun()->obtenir(page());
  ASSERT_TRUE(html);
  EXPECT_NE(html->second.find("Autoriser"), std::string::npos);
  EXPECT_NE(html->second.find("Annuler"), std::string::npos);
  decider("autoriser");

  EXPECT_EQ(connexion_attendre(banc.app, banc.etat, banc.p), "ok");
  EXPECT_TRUE(session_ouverte(banc.app, banc.etat));
  // The file is read directly because the session functions could answer from memory and hide a
  // token that was never written.
  std::ifstream f(banc.fichier_session());
  json session = json::parse(f);
  const std::string token = session.at("token");
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);

  // The token was handed over once and the attempt is finished, so asking again must not report
  // "ok" a second time.
  auto encore = connexion_attendre(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(encore);
  EXPECT_EQ(encore.error(), "aucune");

  // Proves that the service accepts the saved token, beyond its having the right shape.
  auto profil = api(banc.app, banc.etat, banc.p, "games/moi.php", json::object());
  ASSERT_TRUE(profil) << profil.error();
  EXPECT_EQ((*profil)["status"], 200);
  EXPECT_EQ((*profil)["corps"]["ok"], true);
}

TEST_F(Connexion, SessionOuverteSeFieALaMemoireApresLaConnexion) {
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  decider("autoriser");
  ASSERT_EQ(connexion_attendre(banc.app, banc.etat, banc.p), "ok");
  // Replaced on disk by something unreadable: the token in memory still answers.
  std::ofstream(banc.fichier_session()) << "pas du json";
  EXPECT_TRUE(session_ouverte(banc.app, banc.etat));
}

// The refusal is reported once as "annule"; the attempt is then gone and the next call finds
// "aucune".
TEST_F(Connexion, AnnuleeDansLaPage) {
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  decider("annuler");
  auto r = connexion_attendre(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "annule");
  EXPECT_EQ(connexion_attendre(banc.app, banc.etat, banc.p).error(), "aucune");
  EXPECT_FALSE(session_ouverte(banc.app, banc.etat));
}

TEST_F(Connexion, NavigateurQuiNeSOuvrePas) {
  // The platform's text must reach the caller unchanged, since it tells why the browser did not
  // open.
  banc.plateforme.refuser_ouverture("xdg-open introuvable");
  auto r = connexion_demarrer(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "xdg-open introuvable");
  // The pending sign-in stays: the user may open the page another way.
  EXPECT_EQ(connexion_attendre(banc.app, banc.etat, banc.p), "attente");
}

TEST_F(Connexion, DeconnexionPrevientLeService) {
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  decider("autoriser");
  ASSERT_EQ(connexion_attendre(banc.app, banc.etat, banc.p), "ok");
  // Read before signing out, because afterwards the token is no longer in memory or on disk.
  const std::string token = *lire_session(banc.app, banc.etat);

  ASSERT_TRUE(deconnexion(banc.app, banc.etat, banc.p));
  EXPECT_FALSE(session_ouverte(banc.app, banc.etat));
  EXPECT_FALSE(std::filesystem::exists(banc.fichier_session()));
  // The service no longer knows the token.
  auto r = client_commun()->poster(demo.origine() + "/api/games/moi.php", json{{"token", token}}.dump(), {});
  ASSERT_TRUE(r);
  // The call bypasses the api command, which would answer 401 by itself without a session. This
  // 401 therefore comes from the service, which has dropped the token.
  EXPECT_EQ(r->first.status, 401);
}

TEST(ConnexionDemo, ExpireeApresLaDuree) {
  // With a duration of zero the attempt expires as soon as it is created; the short sleep makes
  // sure the clock has moved past that moment.
  Demo demo([](demo::Reglages& r) { r.duree_connexion = std::chrono::seconds(0); });
  Banc banc(demo.origine());
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto r = connexion_attendre(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "expire");
  EXPECT_EQ(connexion_attendre(banc.app, banc.etat, banc.p).error(), "aucune");
}

TEST(ConnexionDemo, TropDeConnexionsEnAttente) {
  // Two unanswered attempts fill the limit of 2, so the third start gets "trop" and opens no page:
  // the count of opened addresses stays at 2.
  Demo demo([](demo::Reglages& r) { r.connexions_max = 2; });
  Banc banc(demo.origine());
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  auto r = connexion_demarrer(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "trop");
  EXPECT_EQ(banc.plateforme.adresses_ouvertes().size(), 2u);
}

TEST(ConnexionDemo, NonConfiguree) {
  Demo demo([](demo::Reglages& r) { r.connexion_configuree = false; });
  Banc banc(demo.origine());
  auto r = connexion_demarrer(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(r);
  // The service's own error code is passed on as it is.
  EXPECT_EQ(r.error(), "non_configure");
}

TEST(ConnexionDemo, DeconnexionServiceArreteDeconnecteQuandMeme) {
  // Nothing listens at this origin, so the service cannot be told. Sign-out must still succeed and
  // remove the local session, or a user without a network could not sign out.
  Banc banc("https://127.0.0.1:" + std::to_string(port_ferme()));
  ASSERT_TRUE(ecrire_session(banc.app, banc.etat, std::string(64, 'b')));
  ASSERT_TRUE(deconnexion(banc.app, banc.etat, banc.p));
  EXPECT_FALSE(session_ouverte(banc.app, banc.etat));
  EXPECT_FALSE(std::filesystem::exists(banc.fichier_session()));
}

// Sign-in against a scripted server, for the answers the stand-in never gives.
struct ConnexionScriptee : ::testing::Test {
  // The server comes before the Banc, which needs its port.
  ConnexionScriptee() : banc(serveur.origine()) {}
  // connexion-debut answers with `debut`; connexion-fin with `fin`.
  void script(std::function<void(httplib::Response&)> debut, std::function<void(httplib::Response&)> fin) {
    // Both answers are captured by copy because the handler outlives this call and runs on a
    // server thread. Calling script again replaces both for the next requests.
    serveur.repondre([debut, fin](const httplib::Request& req, httplib::Response& res) {
      if (req.path == "/api/games/connexion-debut.php") debut(res);
      else if (req.path == "/api/games/connexion-fin.php") fin(res);
      else res.status = 404;
    });
  }
  // The captured copies let one answer serve several requests.
  static std::function<void(httplib::Response&)> json_(int status, json corps) {
    return [status, corps](httplib::Response& res) {
      res.status = status;
      res.set_content(corps.dump(), "application/json");
    };
  }
  // A page in place of JSON, as a proxy or a failing server might send.
  static std::function<void(httplib::Response&)> html(int status) {
    return [status](httplib::Response& res) {
      res.status = status;
      res.set_content("<html>erreur</html>", "text/html");
    };
  }
  // The address must begin with the configured prefix, origin + "/connexion/", or the start would
  // be refused. "h1" is the handle that later checks look for.
  std::function<void(httplib::Response&)> debut_correct() {
    return json_(200, {{"ok", true}, {"att", "h1"}, {"url", serveur.origine() + "/connexion/p"}});
  }
  ServeurTest serveur;
  Banc banc;
};

TEST_F(ConnexionScriptee, LeVerifieurNeSortQuAvecLaFin) {
  script(debut_correct(), json_(200, {{"attente", true}}));
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  ASSERT_EQ(connexion_attendre(banc.app, banc.etat, banc.p), "attente");
  auto vues = serveur.requetes();
  ASSERT_EQ(vues.size(), 2u);
  const json debut = json::parse(vues[0].corps);
  const json fin = json::parse(vues[1].corps);
  // A single member means that nothing beside the hash travels with the first request.
  ASSERT_EQ(debut.size(), 1u);
  const std::string verifieur = fin.at("verifieur");
  // Ties the two requests together: hashing the secret sent at the end must give the value
  // announced at the start.
  EXPECT_EQ(debut.at("defi"), sha256_hex(verifieur));
  EXPECT_EQ(vues[0].corps.find(verifieur), std::string::npos);
  EXPECT_EQ(fin, json({{"att", "h1"}, {"verifieur", verifieur}}));
}

TEST_F(ConnexionScriptee, AdressesEtrangeresRefuseesEtJamaisOuvertes) {
  const std::string prefixe = serveur.origine() + "/connexion/";
  // Each address misses the prefix in one way: another host, no final slash, a longer folder name,
  // http for https, a leading space, or nothing at all. The match is therefore on the exact start
  // of the text, scheme and port included.
  const std::string refusees[] = {
      "https://evil.example/connexion/p", serveur.origine() + "/connexion", serveur.origine() + "/connexionX/p",
      "http://127.0.0.1:" + std::to_string(serveur.port()) + "/connexion/p", " " + prefixe + "p", "",
  };
  for (const auto& url : refusees) {
    script(json_(200, {{"att", "h1"}, {"url", url}}), json_(200, {{"attente", true}}));
    auto r = connexion_demarrer(banc.app, banc.etat, banc.p);
    ASSERT_FALSE(r) << url;
    EXPECT_EQ(r.error(), "serveur") << url;
  }
  EXPECT_TRUE(banc.plateforme.adresses_ouvertes().empty());
  // The scripted end would answer "attente", so "aucune" shows that the refused starts left no
  // attempt behind.
  EXPECT_EQ(connexion_attendre(banc.app, banc.etat, banc.p).error(), "aucune");
}

// In corps, the url "U" is a marker replaced by a correct address when the case runs.
struct CasDebut {
  const char* nom;
  int status;
  std::optional<json> corps;  // none: an HTML page
  std::string erreur;
};

TEST_F(ConnexionScriptee, ReponsesDeDebutRefusees) {
  // Outside 200, a textual error is passed on and anything else in JSON gives "serveur". On a 200
  // only att and url count: {"error":"trop"} without att is "serveur", not "trop". That is also
  // why an HTML page gives "illisible" with 502 but "serveur" with 200.
  const CasDebut cas[] = {
      {"code du service", 503, json{{"error", "non_configure"}}, "non_configure"},
      {"statut sans code", 500, json{{"ok", false}}, "serveur"},
      {"code qui n'est pas un texte", 400, json{{"error", 3}}, "serveur"},
      {"html en erreur", 502, std::nullopt, "illisible"},
      {"html en 200", 200, std::nullopt, "serveur"},
      {"att vide", 200, json{{"att", ""}, {"url", "U"}}, "serveur"},
      {"att absent", 200, json{{"url", "U"}}, "serveur"},
      {"url pas un texte", 200, json{{"att", "h"}, {"url", 5}}, "serveur"},
      {"200 avec error mais sans att", 200, json{{"error", "trop"}}, "serveur"},
  };
  for (const auto& c : cas) {
    std::function<void(httplib::Response&)> debut;
    if (c.corps) {
      json corps = *c.corps;
      // The port is known only at run time. Without a correct address the cases about att would
      // fail because of the url and prove nothing.
      if (corps.contains("url") && corps["url"] == "U") corps["url"] = serveur.origine() + "/connexion/p";
      debut = json_(c.status, corps);
    } else {
      debut = html(c.status);
    }
    script(debut, json_(200, {{"attente", true}}));
    auto r = connexion_demarrer(banc.app, banc.etat, banc.p);
    ASSERT_FALSE(r) << c.nom;
    EXPECT_EQ(r.error(), c.erreur) << c.nom;
  }
  EXPECT_TRUE(banc.plateforme.adresses_ouvertes().empty());
}

// As in CasDebut, an empty corps stands for an HTML page.
struct CasFin {
  const char* nom;
  int status;
  std::optional<json> corps;
  std::string erreur;
};

TEST_F(ConnexionScriptee, FinsQuiTerminentLAttente) {
  // Only attente equal to the boolean true keeps the attempt waiting; the text "true" ends it.
  // Unlike at the start, an error code is read on a 200 too, so attente false with "annule" gives
  // "annule" and an HTML page gives "illisible". A token counts only with status 200: the one sent
  // with 201 ends in "serveur".
  const CasFin cas[] = {
      {"attente false sans token", 200, json{{"attente", false}}, "serveur"},
      {"attente false avec code", 200, json{{"attente", false}, {"error", "annule"}}, "annule"},
      {"attente texte", 200, json{{"attente", "true"}}, "serveur"},
      {"token pas un texte", 200, json{{"token", 12}}, "serveur"},
      {"code du service", 403, json{{"error", "expire"}}, "expire"},
      {"token hors 200", 201, json{{"token", std::string(64, 'c')}}, "serveur"},
      {"html 200", 200, std::nullopt, "illisible"},
      {"html 500", 500, std::nullopt, "illisible"},
      {"tableau", 200, json::array({1}), "serveur"},
  };
  for (const auto& c : cas) {
    script(debut_correct(), c.corps ? json_(c.status, *c.corps) : html(c.status));
    // Every case needs its own start, since the previous one ended the attempt.
    ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p)) << c.nom;
    auto r = connexion_attendre(banc.app, banc.etat, banc.p);
    ASSERT_FALSE(r) << c.nom;
    EXPECT_EQ(r.error(), c.erreur) << c.nom;
    // The server would repeat the same answer, so "aucune" proves that the attempt was cleared.
    EXPECT_EQ(connexion_attendre(banc.app, banc.etat, banc.p).error(), "aucune") << c.nom;
    EXPECT_FALSE(session_ouverte(banc.app, banc.etat)) << c.nom;
  }
}

TEST_F(ConnexionScriptee, ReseauGardeLAttente) {
  script(debut_correct(), json_(200, {{"attente", true}}));
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  // Stopped between start and wait, so the start succeeds and only the second request fails.
  serveur.arreter();
  auto r = connexion_attendre(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "reseau");
  auto attente = banc.etat.attente.copie();
  // The first test is that the copy could be taken, the second that it contains an attempt.
  ASSERT_TRUE(attente && *attente);
  EXPECT_EQ((*attente)->att, "h1");
}

TEST_F(ConnexionScriptee, TokenQuiNePeutEtreEcritGardeLAttente) {
  script(debut_correct(), json_(200, {{"token", std::string(64, 'd')}}));
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  // The data folder cannot be created: a file stands where it should be.
  const auto donnees = banc.fichier_session().parent_path();
  // A plain file in place of the folder makes its creation fail whatever the user's rights, which
  // removing permissions would not do for root.
  std::filesystem::remove_all(donnees);
  std::ofstream(donnees) << "obstacle";
  auto r = connexion_attendre(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(r);
  // The failure is local, so it must not be blamed on the service.
  EXPECT_NE(r.error(), "serveur");
  auto attente = banc.etat.attente.copie();
  ASSERT_TRUE(attente && *attente);
  std::filesystem::remove(donnees);
  // With the obstacle gone the same attempt succeeds, so the user does not have to sign in again.
  EXPECT_EQ(connexion_attendre(banc.app, banc.etat, banc.p), "ok");
}

// The handler changes the pending attempt from a server thread while connexion_attendre waits for
// its answer. This can finish only if that function does not hold the lock during the request;
// otherwise both sides would wait for each other.
TEST_F(ConnexionScriptee, UneNouvelleConnexionPendantLAttenteResteEnPlace) {
  // While the service answers the first sign-in, the user starts a new one.
  serveur.repondre([this](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/api/games/connexion-debut.php") {
      res.set_content(json{{"att", "h1"}, {"url", serveur.origine() + "/connexion/p"}}.dump(), "application/json");
      return;
    }
    (void)banc.etat.attente.avec([](std::optional<Attente>& a) { a = Attente{"h2", std::string(64, 'v')}; });
    res.set_content(json{{"token", std::string(64, 'e')}}.dump(), "application/json");
  });
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  // The token for "h1" is valid and is saved. Clearing must then apply to the attempt that was
  // answered and not to whatever is pending, or "h2" would be lost.
  ASSERT_EQ(connexion_attendre(banc.app, banc.etat, banc.p), "ok");
  auto attente = banc.etat.attente.copie();
  ASSERT_TRUE(attente && *attente);
  EXPECT_EQ((*attente)->att, "h2");
}

// An exception thrown under the lock may leave the attempt half changed, so from then on the lock
// refuses access instead of handing out that value.
TEST_F(ConnexionScriptee, VerrouCasseBloqueDemarrerEtAttendre) {
  script(debut_correct(), json_(200, {{"attente", true}}));
  ASSERT_TRUE(connexion_demarrer(banc.app, banc.etat, banc.p));
  try {
    (void)banc.etat.attente.avec([](std::optional<Attente>& a) {
      // Relies on the attempt created by the start above: dereferencing an empty optional would be
      // undefined.
      a->att = "à moitié changé";
      throw std::runtime_error("échec au milieu");
    });
  } catch (const std::runtime_error&) {
  }
  auto d = connexion_demarrer(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), "poisoned lock: another task failed inside");
  auto a = connexion_attendre(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error(), "poisoned lock: another task failed inside");
  // Only the first start opened a page; the half-changed handle never reached the service.
  EXPECT_EQ(banc.plateforme.adresses_ouvertes().size(), 1u);
  for (const auto& v : serveur.requetes()) EXPECT_EQ(v.corps.find("moitié"), std::string::npos);
}

TEST_F(ConnexionScriptee, ReseauAuDemarrage) {
  // The fixture's destructor stops the server again, which arreter() accepts.
  serveur.arreter();
  auto r = connexion_demarrer(banc.app, banc.etat, banc.p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "reseau");
}

}  // namespace
}  // namespace vxg::test

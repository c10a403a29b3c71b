/*
 * Checks the api command against a recording server: which relative paths it lets through, what
 * body it sends, and what an answer does to the session. Each test gets a fresh server and a Banc
 * aimed at it, opens a session if it needs one, then compares the returned JSON with the requests
 * that were recorded. An HTTP answer comes back as an object with status and corps even when the
 * status is an error; a refused path or an unreachable service comes back as an error text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "banc.hpp"
#include "catalogue/catalogue.hpp"
#include "etat/session.hpp"
#include "service/commandes_service.hpp"

namespace vxg::test {
namespace {

using nlohmann::json;

// Sixty-four lowercase hexadecimal digits, the same shape as the tokens checked in the sign-in
// tests.
const std::string token_a(64, 'a');

// The server is declared before the Banc because the Banc's constructor needs its origin, and so
// its port.
struct Api : ::testing::Test {
  Api() : banc(serveur.origine()) {
    serveur.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("{\"ok\":true}", "application/json"); });
  }
  // A failed ASSERT here marks the test as failed but leaves only this method; the test body
  // carries on.
  void ouvrir_session() { ASSERT_TRUE(ecrire_session(banc.app, banc.etat, token_a)); }
  // Gives JSON null when fewer than i + 1 requests arrived, so a comparison fails cleanly instead
  // of reading past the end.
  json corps_envoye(std::size_t i = 0) {
    auto vues = serveur.requetes();
    if (vues.size() <= i) return nullptr;
    return json::parse(vues[i].corps);
  }
  ServeurTest serveur;
  Banc banc;
};

// A session is open and the server would answer 200, so neither can explain the refusal: the path
// alone does.
TEST_F(Api, CheminsRefusesSansRienEnvoyer) {
  ouvrir_session();
  // Near misses of accepted paths: an added query, a leading slash, another case, a trailing space
  // or a '#'. The sign-in and sign-out endpoints are also closed to this command.
  const char* refuses[] = {
      "games/moi.php?x=1", "/games/moi.php", "Games/moi.php", "games/MOI.php", "games/moi.php ",
      "liens/overlay.php?jeu=BROMLI", "liens/overlay.php", "kestrad/overlay.php?", "/kestrad/overlay.php",
      "game-url.php", "games/connexion-debut.php", "games/deconnexion.php", "", "games/achat.php#",
  };
  for (const char* chemin : refuses) {
    auto r = api(banc.app, banc.etat, banc.p, chemin, json::object());
    ASSERT_FALSE(r) << chemin;
    EXPECT_EQ(r.error(), "adresse refusée") << chemin;
  }
  EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(Api, CheminsAutorisesDontCeuxDuCatalogue) {
  ouvrir_session();
  std::vector<std::string> autorises = {"games/moi.php", "games/achat.php", "games/achat-etat.php", "games/pack.php"};
  // Taken from the catalogue itself, so a game added there is covered without changing this test.
  for (const auto& jeu : catalogue()) autorises.push_back(jeu.overlay_api);
  for (const auto& chemin : autorises) {
    auto r = api(banc.app, banc.etat, banc.p, chemin, json::object());
    ASSERT_TRUE(r) << chemin << " : " << r.error();
    EXPECT_EQ((*r)["status"], 200);
  }
  auto vues = serveur.requetes();
  ASSERT_EQ(vues.size(), autorises.size());
  // The calls run one after another, so request i belongs to path i, which is sent unchanged after
  // "/api/".
  for (std::size_t i = 0; i < vues.size(); ++i) EXPECT_EQ(vues[i].cible, "/api/" + autorises[i]);
}

// The missing session is reported as a value shaped like a service answer, not as an error, so
// callers handle both cases in the same way.
TEST_F(Api, SansSessionRepond401SansTrafic) {
  auto r = api(banc.app, banc.etat, banc.p, "games/moi.php", json::object());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, json({{"status", 401}, {"corps", {{"ok", false}, {"error", "session"}}}}));
  EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(Api, CorpsQuiNEstPasUnObjetDevientLeSeulToken) {
  ouvrir_session();
  // One of each JSON kind that cannot hold members; each must be sent as an object with the token
  // alone.
  const json corps[] = {json::array({1, 2}), "texte", nullptr, 3, true};
  for (const auto& c : corps) ASSERT_TRUE(api(banc.app, banc.etat, banc.p, "games/moi.php", c));
  for (std::size_t i = 0; i < std::size(corps); ++i) EXPECT_EQ(corps_envoye(i), json({{"token", token_a}})) << i;
}

TEST_F(Api, LeTokenDuCorpsEstRemplaceLesAutresMembresGardes) {
  ouvrir_session();
  ASSERT_TRUE(api(banc.app, banc.etat, banc.p, "games/achat.php",
                  {{"token", "usurpe"}, {"jeu", "zandor"}, {"renonciation", true}}));
  // Compares the raw text, which also fixes the member order: jeu, renonciation, token. The
  // caller's "usurpe" must not survive.
  EXPECT_EQ(serveur.requetes().at(0).corps,
            "{\"jeu\":\"zandor\",\"renonciation\":true,\"token\":\"" + token_a + "\"}");
}

TEST_F(Api, Reponse401OublieLaSession) {
  ouvrir_session();
  serveur.repondre([](const httplib::Request&, httplib::Response& res) {
    res.status = 401;
    res.set_content("{\"ok\":false,\"error\":\"session\"}", "application/json");
  });
  // Without this check, the file's absence at the end would not prove that the 401 deleted it.
  ASSERT_TRUE(std::filesystem::exists(banc.fichier_session()));
  auto r = api(banc.app, banc.etat, banc.p, "games/moi.php", json::object());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["status"], 401);
  EXPECT_FALSE(session_ouverte(banc.app, banc.etat));
  EXPECT_FALSE(std::filesystem::exists(banc.fichier_session()));
}

TEST_F(Api, AutreStatutGardeLaSession) {
  ouvrir_session();
  serveur.repondre([](const httplib::Request&, httplib::Response& res) {
    res.status = 403;
    res.set_content("{\"error\":\"non_possede\"}", "application/json");
  });
  auto r = api(banc.app, banc.etat, banc.p, "games/pack.php", json::object());
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, json({{"status", 403}, {"corps", {{"error", "non_possede"}}}}));
  EXPECT_TRUE(session_ouverte(banc.app, banc.etat));
}

TEST_F(Api, Html500DonneLObjetIllisible) {
  ouvrir_session();
  serveur.repondre([](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("<html>oups</html>", "text/html");
  });
  auto r = api(banc.app, banc.etat, banc.p, "games/moi.php", json::object());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, json({{"status", 500}, {"corps", {{"ok", false}, {"error", "illisible"}}}}));
}

TEST_F(Api, ServiceInjoignableDonneReseau) {
  // This second Banc has its own folder, so the session must be written there and not through
  // ouvrir_session().
  Banc ailleurs("https://127.0.0.1:" + std::to_string(port_ferme()));
  ASSERT_TRUE(ecrire_session(ailleurs.app, ailleurs.etat, token_a));
  auto r = api(ailleurs.app, ailleurs.etat, ailleurs.p, "games/moi.php", json::object());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "reseau");
  EXPECT_TRUE(session_ouverte(ailleurs.app, ailleurs.etat));
}

TEST_F(Api, LaSessionDuFichierSert) {
  // The file is written by hand, leaving the token out of memory, so api has to read it from disk.
  // Its folder does not exist yet in a new Banc.
  std::filesystem::create_directories(banc.fichier_session().parent_path());
  std::ofstream(banc.fichier_session()) << "{\"token\":\"" << token_a << "\"}";
  ASSERT_TRUE(api(banc.app, banc.etat, banc.p, "games/moi.php", json::object()));
  EXPECT_EQ(corps_envoye(), json({{"token", token_a}}));
}

}  // namespace
}  // namespace vxg::test

/*
 * Fixes what appel_service puts on the wire and how it turns an answer into a result. Each test
 * posts through the shared client, then checks either the recorded request or the decoded status
 * and corps. HTTP error statuses are still values; the error covered here is "reseau", when
 * nothing answers at the address.
 */
#include <gtest/gtest.h>

#include "banc.hpp"
#include "service/appel_service.hpp"

namespace vxg::test {
namespace {

using nlohmann::json;

TEST(AppelService, FormeExacteDeLaRequete) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("{\"ok\":true}", "application/json"); });
  const Config c = config_pour(s.origine());
  // Members are given out of order on purpose: zeta, alpha, token must leave as alpha, token,
  // zeta, and the nested b, a as a, b. The accented letter goes out as UTF-8, not as an escape.
  json corps = {{"zeta", 1}, {"alpha", {{"b", 2}, {"a", "é"}}}, {"token", "t"}};
  auto r = appel_service(*client_commun(), c, "games/moi.php", corps);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->corps, json({{"ok", true}}));

  auto vues = s.requetes();
  ASSERT_EQ(vues.size(), 1u);
  EXPECT_EQ(vues[0].methode, "POST");
  EXPECT_EQ(vues[0].cible, "/api/games/moi.php");
  EXPECT_EQ(vues[0].corps, "{\"alpha\":{\"a\":\"é\",\"b\":2},\"token\":\"t\",\"zeta\":1}");
  const auto& e = vues[0].entetes;
  // The headers are a multimap: the count proves that the header was sent once, and makes it valid
  // to dereference find() on the next line.
  ASSERT_EQ(e.count("User-Agent"), 1u);
  EXPECT_EQ(e.find("User-Agent")->second, "VexoraGames/0.1.1");
  ASSERT_EQ(e.count("Content-Type"), 1u);
  EXPECT_EQ(e.find("Content-Type")->second, "application/json");
  ASSERT_EQ(e.count("Accept"), 1u);
  EXPECT_EQ(e.find("Accept")->second, "*/*");
  // An Expect header would have the client wait for the server's go-ahead before sending the body.
  EXPECT_EQ(e.count("Expect"), 0u);
}

// The query and even "a/../b.php" must arrive untouched: this level does no filtering or
// normalising, and refusing paths is checked in the tests of api.
TEST(AppelService, LeCheminEstAjouteTelQuel) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  for (const std::string chemin : {"liens/overlay.php?jeu=bromli", "kestrad/overlay.php", "a/../b.php"}) {
    auto r = appel_service(*client_commun(), config_pour(s.origine()), chemin, json::object());
    ASSERT_TRUE(r) << r.error();
  }
  auto vues = s.requetes();
  ASSERT_EQ(vues.size(), 3u);
  EXPECT_EQ(vues[0].cible, "/api/liens/overlay.php?jeu=bromli");
  EXPECT_EQ(vues[1].cible, "/api/kestrad/overlay.php");
  EXPECT_EQ(vues[2].cible, "/api/a/../b.php");
}

TEST(AppelService, ReseauQuandPersonneNeRepond) {
  auto r = appel_service(*client_commun(), config_pour("https://127.0.0.1:" + std::to_string(port_ferme())),
                         "games/moi.php", json::object());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "reseau");
}

struct CasReponse {
  int status;
  std::string corps;
  std::string type;
  json attendu;
};

TEST(AppelService, ToutStatutEstUnSuccesEtLeCorpsIllisibleEstRemplace) {
  const json illisible = {{"ok", false}, {"error", "illisible"}};
  // A body that is not JSON, empty included, becomes the "illisible" object while its status is
  // kept. Arrays and bare texts are valid results. In the Latin-1 case the byte E9 is not valid
  // UTF-8 where it stands, so it reads as "é" only if the charset in the content type is applied.
  const CasReponse cas[] = {
      {500, "<html><body>Erreur interne</body></html>", "text/html", illisible},
      {200, "", "application/json", illisible},
      {204, "", "", illisible},
      {404, "{\"error\":\"x\"}", "application/json", {{"error", "x"}}},
      {401, "[1,2]", "application/json", json::array({1, 2})},
      {200, "{\"nom\":\"\xE9l\xE9ment\"}", "application/json; charset=iso-8859-1", {{"nom", "élément"}}},
      {200, "  \"texte\"\n", "application/json", "texte"},
  };
  for (const auto& c : cas) {
    // A new server for each case; the handler's references to the case stay valid because the
    // server is destroyed before the loop moves on.
    ServeurTest s;
    s.repondre([&](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      // With an empty body, no content type is set either.
      if (!c.corps.empty()) res.set_content(c.corps, c.type);
    });
    auto r = appel_service(*client_commun(), config_pour(s.origine()), "games/moi.php", json::object());
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->corps, c.attendu) << c.corps;
  }
}

}  // namespace
}  // namespace vxg::test

/*
 * Covers catalogue_service, which fetches /launcher/games.json and keeps the entries of games the
 * application knows. The table scripts one answer per case and compares the whole result: an array
 * in the server's order, or the error "illisible" when the body cannot be decoded. The other tests
 * check the request itself, an unreachable service, and the list given by the demo service.
 */
#include <gtest/gtest.h>

#include "banc.hpp"
#include "etat/session.hpp"
#include "service/commandes_service.hpp"

namespace vxg::test {
namespace {

using nlohmann::json;

// One scripted answer and its result; nom is printed when the case fails.
struct CasCatalogue {
  const char* nom;
  int status;
  std::string corps;
  std::string type;
  json attendu;  // null: the error "illisible"
};

TEST(CatalogueService, CasDeGamesJson) {
  // Serves two purposes: as a member it is the null expected for an absent value, and as the whole
  // attendu it marks a case that must fail.
  const json nulle = nullptr;
  // An entry is kept only if its id is a text equal to a known slug, case included, and it comes
  // out with exactly id, version, size and name. For example {"id":"quillot","size":"1 Mo"} gets a
  // null version and a null name. Values keep their type, so version 3 stays a number, and a slug
  // listed twice gives two entries. The status plays no part: a 404 with a JSON array is used. A
  // JSON object gives an empty array, while a body that is not JSON, or holds the byte FF, which
  // UTF-8 never contains, is an error.
  const CasCatalogue cas[] = {
      {"jeu inconnu ignoré", 200,
       R"([{"id":"inconnu","version":"1"},{"id":"zandor","version":"2.0.0","size":"12 Mo","name":"ZANDOR"}])",
       "application/json",
       json::array({{{"id", "zandor"}, {"version", "2.0.0"}, {"size", "12 Mo"}, {"name", "ZANDOR"}}})},
      {"membre absent → null", 200, R"([{"id":"quillot","size":"1 Mo"}])", "application/json",
       json::array({{{"id", "quillot"}, {"version", nulle}, {"size", "1 Mo"}, {"name", nulle}}})},
      {"id nombre, absent ou élément non objet ignorés", 200, R"([{"id":16},{"version":"1"},"quillot",null,[]])",
       "application/json", json::array()},
      {"ordre et doublons gardés, types copiés tels quels, autres membres ignorés", 200,
       R"([{"id":"grux-tanvel","version":3,"size":null,"name":{"a":1},"extra":true},{"id":"vexora-bromli","version":"1"},{"id":"grux-tanvel","version":"4"}])",
       "application/json",
       json::array({{{"id", "grux-tanvel"}, {"version", 3}, {"size", nulle}, {"name", {{"a", 1}}}},
                    {{"id", "vexora-bromli"}, {"version", "1"}, {"size", nulle}, {"name", nulle}},
                    {{"id", "grux-tanvel"}, {"version", "4"}, {"size", nulle}, {"name", nulle}}})},
      {"slug en capitales ignoré", 200, R"([{"id":"ZANDOR","version":"1"}])", "application/json", json::array()},
      {"objet → tableau vide", 200, R"({"jeux":[{"id":"zandor"}]})", "application/json", json::array()},
      {"404 JSON utilisé", 404, R"([{"id":"zandor","version":"9"}])", "application/json",
       json::array({{{"id", "zandor"}, {"version", "9"}, {"size", nulle}, {"name", nulle}}})},
      {"404 HTML → illisible", 404, "<html>introuvable</html>", "text/html", nulle},
      {"corps vide → illisible", 200, "", "application/json", nulle},
      {"UTF-8 invalide → illisible", 200, "[{\"id\":\"zandor\",\"name\":\"\xFF\"}]", "application/json", nulle},
  };
  for (const auto& c : cas) {
    ServeurTest s;
    s.repondre([&](const httplib::Request& req, httplib::Response& res) {
      res.status = req.path == "/launcher/games.json" ? c.status : 500;
      if (!c.corps.empty()) res.set_content(c.corps, c.type);
    });
    // A new Banc per case, because the origin changes with each server's port.
    Banc banc(s.origine());
    auto r = catalogue_service(banc.app, banc.p);
    if (c.attendu.is_null()) {
      ASSERT_FALSE(r) << c.nom;
      EXPECT_EQ(r.error(), "illisible") << c.nom;
    } else {
      ASSERT_TRUE(r) << c.nom << " : " << r.error();
      EXPECT_EQ(*r, c.attendu) << c.nom;
      // Members in alphabetical order once serialised.
      if (!r->empty()) {
        // Comparing JSON objects ignores how members are ordered, so the order is checked on the
        // text: id comes before name, size and version.
        EXPECT_TRUE(r->dump().starts_with("[{\"id\":")) << c.nom;
      }
    }
  }
}

TEST(CatalogueService, UnGetSansEnteteNiSession) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("[]", "application/json"); });
  Banc banc(s.origine());
  // The session is opened so that there is a token that could leak; the loop at the end looks for
  // it in every header value.
  ASSERT_TRUE(ecrire_session(banc.app, banc.etat, std::string(64, 'a')));
  ASSERT_TRUE(catalogue_service(banc.app, banc.p));
  auto vues = s.requetes();
  ASSERT_EQ(vues.size(), 1u);
  EXPECT_EQ(vues[0].methode, "GET");
  EXPECT_EQ(vues[0].cible, "/launcher/games.json");
  EXPECT_TRUE(vues[0].corps.empty());
  // Unlike the POSTs of appel_service, this request carries no User-Agent of the application.
  EXPECT_FALSE(vues[0].entetes.count("User-Agent"));
  EXPECT_FALSE(vues[0].entetes.count("Content-Type"));
  for (const auto& [nom, valeur] : vues[0].entetes) EXPECT_EQ(valeur.find(std::string(64, 'a')), std::string::npos);
}

TEST(CatalogueService, ReseauQuandLeServiceEstInjoignable) {
  // No session is written: the catalogue does not need one, so the error can only come from the
  // connection.
  Banc banc("https://127.0.0.1:" + std::to_string(port_ferme()));
  auto r = catalogue_service(banc.app, banc.p);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "reseau");
}

TEST(CatalogueService, LesSeptJeuxDuServiceDeDemo) {
  Demo demo;
  Banc banc(demo.origine());
  auto r = catalogue_service(banc.app, banc.p);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 7u);
  // Comparing the first entry in full also fixes which game the demo service lists first.
  EXPECT_EQ((*r)[0], json({{"id", "vexora-bromli"}, {"version", "1.0.0"}, {"size", "40 Mo"}, {"name", "VEXORA BROMLI"}}));
}

}  // namespace
}  // namespace vxg::test

// Every game's every route, called as the guide and the links tab tell streamers to extend their
// links: "&username=" and the tool's variable, "&combo=1", or both. Built from the catalogue, so that
// a new route is covered; a link with a query of its own and one without are both tried.
#include <gtest/gtest.h>

#include <map>

#include "outils_test.hpp"
#include "relais/serveur.hpp"

namespace vxg::relais {
namespace {

using test::corps_de;
using test::echanger;
using test::status_de;

TEST(LiensEtendus, ChaqueRouteDeChaqueJeuAvecLesAjoutsDuGuide) {
  test::JeuFactice jeu{[](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); }};
  std::vector<std::pair<std::string, std::uint16_t>> ports;
  for (const auto& j : catalogue()) ports.emplace_back(j.court, jeu.port());
  const Catalogue cat = test::catalogue_avec_ports(ports);
  test::PlateformeVide plateforme;
  Application app{plateforme, Config{}, {}};
  auto etat = std::make_shared<EtatRelais>();
  test::BoucleIo boucle;
  auto relais = demarrer_relais(boucle.executeurs(), app, etat, 0, cat);
  ASSERT_TRUE(relais) << relais.error();

  struct Ajout {
    const char* nom;
    std::string texte;
    std::string viewer;  // the viewer the relay must have read from the appended parameters
  };
  // A tool variable left as typed ("{nickname}") is a template: the default viewer stands in.
  const Ajout ajouts[] = {
      {"pseudo", "&username=Luna", "Luna"},
      {"variable d'outil", "&username={nickname}", "Viewer"},
      {"combo", "&combo=1", "Viewer"},
      {"pseudo et combo", "&username=Luna&combo=1", "Luna"},
  };
  std::size_t appels = 0;
  std::map<std::string, int> echecs;
  for (const auto& j : cat) {
    ASSERT_FALSE(j.routes.empty()) << j.court;
    for (const auto& route : j.routes)
      for (const std::string fixe : {"", "?fx=x"})
        for (const auto& ajout : ajouts) {
          const std::string cible = "/" + j.court + "/" + route + fixe + ajout.texte;
          auto e = echanger((*relais)->port(), "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
          ++appels;
          if (status_de(e.reponse) != 200) {
            ++echecs[ajout.nom];
            ADD_FAILURE() << cible << " -> " << e.reponse;
            continue;
          }
          EXPECT_NE(corps_de(e.reponse).find("\"viewer\":\"" + ajout.viewer + "\""), std::string::npos)
              << cible << " -> " << corps_de(e.reponse);
          auto recues = jeu.cibles();
          ASSERT_FALSE(recues.empty());
          const std::string& recue = recues.back();
          // The route alone, then the parameters: nothing of the appended text stuck to the route.
          EXPECT_EQ(recue.substr(0, route.size() + 1), "/" + route) << cible << " -> " << recue;
          EXPECT_TRUE(recue.size() == route.size() + 1 || recue[route.size() + 1] == '?') << cible << " -> " << recue;
          EXPECT_EQ(recue.find("combo"), std::string::npos) << cible << " -> " << recue;
        }
  }
  EXPECT_EQ(jeu.cibles().size(), appels);
  for (const auto& [nom, n] : echecs) ADD_FAILURE() << nom << " : " << n << " liens sans réponse du jeu";
  (*relais)->fermer();
}

}  // namespace
}  // namespace vxg::relais

/*
 * Checks the relay's journal of calls. consigner() adds an entry to the shared state and emits an
 * event through the application handle; relais_etat() shows the entries newest first, and
 * relais_vider() empties them. The fixture records the events, so each test can compare what is
 * stored with what was sent, including when the journal's lock is broken or the emitter throws.
 * The last tests cover the route name shown and the clock.
 */
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "outils_test.hpp"
#include "relais/commandes_relais.hpp"
#include "relais/journal.hpp"

namespace vxg::relais {
namespace {

// The order of the members matters: app is built from plateforme and evenements, so they must be
// declared before it.
struct Journal : ::testing::Test {
  test::PlateformeVide plateforme;
  test::Evenements evenements;
  Application app{plateforme, Config{}, evenements.emetteur()};
  Partage p{nullptr, std::make_shared<EtatRelais>()};

  // The number shows in both the time and the route, which makes an entry easy to find again. Even
  // numbers are successes with an empty detail, odd ones are failures.
  EntreeJournal entree(int n) {
    EntreeJournal e;
    e.heure = n;
    e.jeu = "kestrad";
    e.route = "r" + std::to_string(n);
    e.viewer = "Luna";
    e.outil = "TikFinity";
    e.methode = "POST";
    e.ok = n % 2 == 0;
    e.detail = e.ok ? "" : "jeu fermé";
    return e;
  }
};

// The journal holds 80 entries: the 81st pushes out entry 1, leaving 81 in front and 2 at the
// back. Events have no such limit.
TEST_F(Journal, QuatreVingtUnAppelsGardentLesQuatreVingtDerniers) {
  for (int i = 1; i <= 81; ++i) consigner(app, *p.relais, entree(i));
  auto etat = vxg::relais_etat(p);
  ASSERT_EQ(etat["journal"].size(), 80u);
  EXPECT_EQ(etat["journal"].front()["heure"], 81);
  EXPECT_EQ(etat["journal"].back()["heure"], 2);
  EXPECT_EQ(evenements.liste().size(), 81u);
}

// The event keeps its keys in the order they are written, unlike the state, whose keys come out
// sorted.
TEST_F(Journal, EvenementDansLOrdreDeLEntree) {
  consigner(app, *p.relais, entree(5));
  auto ev = evenements.liste();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].first, "relais");
  EXPECT_EQ(ev[0].second,
            R"({"heure":5,"jeu":"kestrad","route":"r5","viewer":"Luna","outil":"TikFinity","methode":"POST","ok":false,"detail":"jeu fermé"})");
}

TEST_F(Journal, OrigineDerniereEtSeulementQuandUnePageAAppele) {
  auto e = entree(3);
  e.origine = "https://page.example";
  consigner(app, *p.relais, e);
  auto ev = evenements.liste();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].second,
            R"({"heure":3,"jeu":"kestrad","route":"r3","viewer":"Luna","outil":"TikFinity","methode":"POST","ok":false,"detail":"jeu fermé","origine":"https://page.example"})");
  EXPECT_EQ(ev[0].second, entree_evenement(e).dump());
  EXPECT_EQ(vxg::relais_etat(p)["journal"][0]["origine"], "https://page.example");
  // An entry without an origin leaves the key out altogether instead of writing an empty value.
  EXPECT_FALSE(entree_liste(entree(4)).contains("origine"));
  EXPECT_FALSE(entree_evenement(entree(4)).contains("origine"));
}

TEST_F(Journal, EtatTrieEtViderGardeLErreur) {
  (void)p.relais->erreur.avec([](auto& e) { e = "Le port 7480 est déjà utilisé (x)."; });
  consigner(app, *p.relais, entree(4));
  EXPECT_EQ(vxg::relais_etat(p).dump(),
            R"({"erreur":"Le port 7480 est déjà utilisé (x).","journal":[{"detail":"","heure":4,"jeu":"kestrad","methode":"POST","ok":true,"outil":"TikFinity","route":"r4","viewer":"Luna"}],"port":7480})");
  vxg::relais_vider(p);
  auto apres = vxg::relais_etat(p);
  EXPECT_TRUE(apres["journal"].empty());
  EXPECT_EQ(apres["erreur"], "Le port 7480 est déjà utilisé (x).");
  EXPECT_EQ(evenements.liste().size(), 1u);  // emptying emits nothing
}

TEST_F(Journal, SansErreurCestNull) { EXPECT_TRUE(vxg::relais_etat(p)["erreur"].is_null()); }

// An exception thrown while the journal is held makes it unusable from then on: adding, reading
// and emptying do not throw, but the list reads as empty, entry 1 included.
TEST_F(Journal, VerrouCasseNiAjoutNiEchec) {
  consigner(app, *p.relais, entree(1));
  EXPECT_THROW((void)p.relais->journal.avec([](auto&) -> int { throw std::runtime_error("holder failed"); }),
               std::runtime_error);
  consigner(app, *p.relais, entree(2));
  EXPECT_TRUE(vxg::relais_etat(p)["journal"].empty());
  vxg::relais_vider(p);
  EXPECT_EQ(evenements.liste().size(), 2u);  // the event still goes out
}

// The emitter's exception must not reach the caller, and the entry is recorded all the same.
TEST_F(Journal, EmissionEnEchecIgnoree) {
  Application sourd{plateforme, Config{}, [](const std::string&, const std::string&) {
                      throw std::runtime_error("no page");
                    }};
  consigner(sourd, *p.relais, entree(1));
  EXPECT_EQ(vxg::relais_etat(p)["journal"].size(), 1u);
}

// For the route action, the first fx parameter, decoded, replaces the name: %C3%A9+x gives "é x"
// and the second fx is ignored. An empty fx gives an empty name, whereas a missing one leaves
// action. Other routes ignore fx.
TEST(RouteJournal, FxPourAction) {
  const std::tuple<const char*, const char*, const char*> cas[] = {
      {"action", "fx=bombe", "bombe"},     {"action", "a=1", "action"},      {"action", "", "action"},
      {"action", "fx=%C3%A9+x&fx=2", "é x"}, {"join", "fx=bombe", "join"},    {"action", "fx=", ""},
  };
  for (const auto& [route, requete, attendu] : cas) EXPECT_EQ(route_journal(route, requete), attendu) << requete;
}

TEST(HeureActuelle, MillisecondesDepuis1970) {
  auto avant = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  auto h = heure_actuelle();
  EXPECT_GE(h, avant);
  EXPECT_GT(h, 1'600'000'000'000);  // a date in ms, not in s
}

}  // namespace
}  // namespace vxg::relais

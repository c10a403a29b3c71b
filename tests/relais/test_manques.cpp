/*
 * Checks how calls that could not reach a closed game are kept, listed, replayed and forgotten.
 * The first fixture runs a whole relay: a failed call enters the shared state, the commands read
 * or replay it from there, and the journal and events name it by its id. The second fixture drives
 * the store directly with a clock it controls, to test age, the cap per game and the listing. Both
 * rely on ids that start at 1 and on lists kept oldest first, while the journal is newest first.
 */
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <set>

#include "outils_test.hpp"
#include "relais/commandes_relais.hpp"
#include "relais/manques.hpp"
#include "relais/reponse.hpp"
#include "relais/serveur.hpp"

namespace vxg::relais {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using test::corps_de;
using test::echanger;
using test::status_de;

// A relay whose kestrad is closed on a port kept free for it, so that the test can start the game
// there later; moltzepha answers 500 (it received the call and refused it).
struct Manques_ : ::testing::Test {
  // The catalogue is fixed when the relay starts, so the port must be chosen before it, and the
  // game started later has to listen on this same one.
  std::uint16_t port_kestrad = test::port_libre();
  test::JeuFactice moltzepha{[](const httplib::Request&, httplib::Response& r) {
    r.status = 500;
    r.set_content("panne", "text/plain");
  }};
  test::JeuMuet zandor;  // takes the call and never answers
  Catalogue cat = test::catalogue_avec_ports(
      {{"kestrad", port_kestrad}, {"moltzepha", moltzepha.port()}, {"zandor", zandor.port()}});
  test::PlateformeVide plateforme;
  test::Evenements evenements;
  Application app{plateforme, Config{}, evenements.emetteur()};
  // The relay writes to this state and the commands read it through the same shared pointer, so a
  // test sees through a command what a network call has just caused.
  Partage p{nullptr, std::make_shared<EtatRelais>()};
  test::BoucleIo boucle;
  std::shared_ptr<Relais> relais;
  std::optional<test::JeuFactice> kestrad;  // the game, once started

  void SetUp() override {
    auto r = demarrer_relais(boucle.executeurs(), app, p.relais, 0, cat);
    ASSERT_TRUE(r) << r.error();
    relais = *r;
  }
  // The relay closes here, before the members are destroyed, while the games and the loop it uses
  // still exist.
  void TearDown() override {
    if (relais) relais->fermer();
  }

  void lancer_kestrad() {
    kestrad.emplace([](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); },
                    port_kestrad);
  }
  // The viewer goes into the JSON without escaping, so it must be plain text with no quote or
  // backslash. It serves as both the id and the nickname, which is why a forwarded target shows it
  // twice, as uid and as username.
  std::string appel_outil(const std::string& cible, const std::string& viewer) {
    const std::string corps = R"({"uniqueId":")" + viewer + R"(","nickname":")" + viewer + R"(","giftName":"Rose"})";
    return echanger(relais->port(), "POST " + cible + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: TikFinity/2.0\r\n"
                                    "Content-Type: application/json\r\nContent-Length: " +
                                        std::to_string(corps.size()) + "\r\n\r\n" + corps)
        .reponse;
  }
  // A game with nothing kept is missing from the command's answer, and null is returned for it.
  json manques_de(const std::string& court) {
    json tous = vxg::relais_manques(p);
    return tous.contains(court) ? tous[court] : json();
  }
  std::vector<json> journal() {
    const json etat = vxg::relais_etat(p);
    return etat["journal"].get<std::vector<json>>();
  }
};

// The keys are in alphabetical order because the JSON library sorts them, and the tests compare
// this text byte for byte.
constexpr const char* corps_jeu_ferme = R"({"detail":"jeu fermé","erreur":"jeu_ferme","ok":false})";

TEST_F(Manques_, VingtAppelsJeuArreteLivresDansLOrdreUneSeuleFoisQuandIlRevient) {
  for (int i = 1; i <= 20; ++i) {
    auto reponse = appel_outil("/kestrad/action?fx=bombe&n=" + std::to_string(i), "v" + std::to_string(i));
    // The tool's answer does not change: a tool that retried would otherwise deliver twice.
    EXPECT_EQ(reponse, texte_reponse(502, corps_jeu_ferme)) << i;
  }
  // Taken before the game starts: the ids read here are compared with the event below.
  json kept = manques_de("kestrad");
  ASSERT_EQ(kept["appels"].size(), 20u);
  EXPECT_EQ(kept["joignable"], false);
  EXPECT_EQ(kept["appels"][0]["viewer"], "v1");
  EXPECT_EQ(kept["appels"][0]["route"], "bombe");
  EXPECT_EQ(kept["appels"][0]["outil"], "TikFinity");
  // Each failed entry names its kept call, last in the event so that other members keep their bytes.
  auto evs = evenements.liste();
  ASSERT_EQ(evs.size(), 20u);
  // Events come in the order of the calls, so the first one belongs to v1. The closing brace in
  // the searched text proves that the id is the last member.
  EXPECT_NE(evs[0].second.find(R"("ok":false,"detail":"jeu fermé","manque":)" + kept["appels"][0]["id"].dump() + "}"),
            std::string::npos)
      << evs[0].second;

  lancer_kestrad();
  // Whether the game can be reached is worked out again for each listing: the same question gave
  // false before the start.
  ASSERT_EQ(manques_de("kestrad")["joignable"], true);

  // Two presses at once (the links tab and the play tab) still deliver each call once.
  auto a = std::async(std::launch::async, [&] { return vxg::relais_envoyer_manques(app, p, "kestrad"); });
  auto b = std::async(std::launch::async, [&] { return vxg::relais_envoyer_manques(app, p, "kestrad"); });
  auto ra = a.get(), rb = b.get();
  // Two outcomes are accepted: one press is refused because the other is still sending, or both
  // run and the second finds less or nothing to send. The sum must be 20 either way.
  int envoyes = 0;
  for (const auto& r : {ra, rb}) {
    if (r) envoyes += (*r)["envoyes"].get<int>();
    else EXPECT_EQ(r.error(), "envoi_en_cours");
  }
  EXPECT_EQ(envoyes, 20);

  auto cibles = kestrad->cibles();
  ASSERT_EQ(cibles.size(), 20u);
  for (int i = 1; i <= 20; ++i) {
    const std::string n = std::to_string(i);
    // The tool's own query comes first, then what was read from the body. d is 0 because the body
    // gives no diamond count. Checking by index proves the order of delivery as well as the
    // content.
    EXPECT_EQ(cibles[i - 1], "/action?fx=bombe&n=" + n + "&uid=v" + n + "&gift=Rose&d=0&username=v" + n);
  }
  EXPECT_TRUE(vxg::relais_manques(p).empty());
  auto encore = vxg::relais_envoyer_manques(app, p, "kestrad");
  ASSERT_TRUE(encore);
  // With nothing left, sending is a success that reports zero, not an error.
  EXPECT_EQ(*encore, json::parse(R"({"envoyes":0,"restants":0})"));
  EXPECT_EQ(kestrad->cibles().size(), 20u);

  // Twenty replays journalled, newest first, each naming the call it delivered.
  auto j = journal();
  // Twenty failures, then twenty replays. Newest first, j[0] is the replay of v20 and j[20] its
  // failure, so i and 20 + i speak of the same call.
  ASSERT_EQ(j.size(), 40u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(j[i]["rejeu"], true);
    EXPECT_EQ(j[i]["ok"], true);
    EXPECT_EQ(j[i]["viewer"], "v" + std::to_string(20 - i));
    EXPECT_EQ(j[i]["manque"], j[20 + i]["manque"]) << "the replay names the failed call";
    EXPECT_EQ(j[20 + i]["viewer"], j[i]["viewer"]);
    EXPECT_FALSE(j[20 + i].contains("rejeu"));
  }
}

TEST_F(Manques_, SeulsLesAppelsSansReponseSontGardes) {
  // Each call here fails for a reason that must not lead to a replay; resending one that the game
  // did receive could apply it twice.
  EXPECT_EQ(status_de(appel_outil("/moltzepha/fruit", "luna")), 502);  // the game answered 500: it received it
  EXPECT_EQ(status_de(echanger(relais->port(), "GET /kestrad/etat HTTP/1.1\r\n\r\n").reponse), 502);  // diagnostic
  EXPECT_EQ(status_de(echanger(relais->port(), "GET /nope/x HTTP/1.1\r\n\r\n").reponse), 404);
  // The links tab's "Tester" with the game closed: a test, no viewer's gift.
  EXPECT_EQ(status_de(echanger(relais->port(), "GET /kestrad/roue HTTP/1.1\r\nUser-Agent: vexora-games-test\r\n\r\n").reponse),
            502);
  EXPECT_TRUE(vxg::relais_manques(p).empty());
  auto j = journal();
  // Only the refused call and the test call are journalled. The diagnostic route and the unknown
  // game leave no entry.
  ASSERT_EQ(j.size(), 2u);
  EXPECT_FALSE(j[0].contains("manque"));
  EXPECT_FALSE(j[1].contains("manque"));
  EXPECT_EQ(evenements.liste()[0].second.find("manque"), std::string::npos);
}

TEST_F(Manques_, UnRejeuQuiEchoueResteGardeALaMemePlace) {
  for (const char* v : {"a", "b", "c"}) appel_outil("/kestrad/roue", v);
  const json avant = manques_de("kestrad")["appels"];
  ASSERT_EQ(avant.size(), 3u);

  // Still closed: the round stops at its first call, which goes back where it was.
  auto r = vxg::relais_envoyer_manques(app, p, "kestrad");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, json::parse(R"({"envoyes":0,"restants":3})"));
  // The whole list is compared, so the ids, times and order of the calls must all survive the
  // failed round.
  EXPECT_EQ(manques_de("kestrad")["appels"], avant);
  auto j = journal();
  // Three failures and one replay: had the round gone on after its first call, there would be six
  // entries.
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0]["rejeu"], true);
  EXPECT_EQ(j[0]["ok"], false);
  EXPECT_EQ(j[0]["detail"], "jeu fermé");
  EXPECT_EQ(j[0]["manque"], avant[0]["id"]);

  const std::uint64_t id_b = avant[1]["id"];
  auto seul = vxg::relais_renvoyer(app, p, id_b);
  ASSERT_TRUE(seul);
  // The command itself succeeds; false says that the call was not delivered and is still kept.
  EXPECT_EQ(*seul, json::parse(R"({"envoye":false})"));
  EXPECT_EQ(manques_de("kestrad")["appels"], avant);

  // Back: the one resent goes alone, then the round sends the others in their order.
  lancer_kestrad();
  seul = vxg::relais_renvoyer(app, p, id_b);
  ASSERT_TRUE(seul);
  EXPECT_EQ(*seul, json::parse(R"({"envoye":true})"));
  // A delivered call leaves the store, so a second press on the same one cannot send it twice.
  EXPECT_EQ(vxg::relais_renvoyer(app, p, id_b).error(), "appel_absent");
  r = vxg::relais_envoyer_manques(app, p, "kestrad");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, json::parse(R"({"envoyes":2,"restants":0})"));
  std::vector<std::string> viewers;
  // username is the last parameter of the target, so the text after the last "=" is the viewer.
  for (const auto& c : kestrad->cibles()) viewers.push_back(c.substr(c.rfind('=') + 1));
  EXPECT_EQ(viewers, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(Manques_, MauvaisesEntreesRefuseesSansRienChanger) {
  appel_outil("/kestrad/roue", "a");
  const json avant = vxg::relais_manques(p);
  // Ids of the wrong type, zero, negative or fractional get the same answer as a well-formed id
  // that matches nothing, 999.
  for (const json& id : {json("1"), json(0), json(-1), json(1.5), json(nullptr), json(999)})
    EXPECT_EQ(vxg::relais_renvoyer(app, p, id).error(), "appel_absent") << id.dump();
  EXPECT_EQ(vxg::relais_envoyer_manques(app, p, "KESTRAD").error(), "Jeu inconnu");
  EXPECT_EQ(vxg::relais_oublier_manques(p, "").error(), "Jeu inconnu");
  EXPECT_EQ(vxg::relais_manques(p), avant);
}

TEST_F(Manques_, OublierNeTouchePasAuxAutresJeux) {
  // One kept call for each of two games; only the first game is then forgotten.
  appel_outil("/kestrad/roue", "a");
  appel_outil("/bromli/fruit", "b");
  ASSERT_TRUE(vxg::relais_oublier_manques(p, "kestrad"));
  json reste = vxg::relais_manques(p);
  EXPECT_FALSE(reste.contains("kestrad"));
  ASSERT_TRUE(reste.contains("bromli"));
  EXPECT_EQ(reste["bromli"]["appels"][0]["viewer"], "b");
}

TEST_F(Manques_, UnJeuQuiPrendLAppelSansRepondrePeutEncoreLAppliquerIlNEstPasGarde) {
  // The tool gets the same answer as for a closed game. The difference lies only in what is kept:
  // here the connection was accepted, so the game may have acted on the call.
  EXPECT_EQ(appel_outil("/zandor/winadd?quantity=5", "luna"), texte_reponse(502, corps_jeu_ferme));
  EXPECT_TRUE(vxg::relais_manques(p).empty());
  auto j = journal();
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0]["detail"], "jeu fermé");
  EXPECT_FALSE(j[0].contains("manque"));
}

TEST_F(Manques_, UnRejeuPartiSansReponseNEstPlusGardeEtArreteLaSerie) {
  for (const char* v : {"a", "b", "c"}) appel_outil("/kestrad/roue", v);
  const json avant = manques_de("kestrad")["appels"];
  ASSERT_EQ(avant.size(), 3u);
  // It takes over the port kept free for kestrad, so the replays now find a game that accepts and
  // stays silent.
  test::JeuMuet fige(port_kestrad);  // back, but hung: it takes the first replay and says nothing
  auto r = vxg::relais_envoyer_manques(app, p, "kestrad");
  ASSERT_TRUE(r) << r.error();
  // A call that has left counts as sent even without an answer. One went, the round stopped there,
  // and the other two remain.
  EXPECT_EQ(*r, json::parse(R"({"envoyes":1,"restants":2})"));
  const json apres = manques_de("kestrad")["appels"];
  ASSERT_EQ(apres.size(), 2u);
  EXPECT_EQ(apres[0]["id"], avant[1]["id"]);
  EXPECT_EQ(apres[1]["id"], avant[2]["id"]);
  auto j = journal();
  // The journal still records this replay as failed, although the count above has it as sent.
  EXPECT_EQ(j[0]["rejeu"], true);
  EXPECT_EQ(j[0]["ok"], false);
  EXPECT_EQ(j[0]["manque"], avant[0]["id"]);

  // One resent alone the same way is gone too: the game may still act on it.
  auto seul = vxg::relais_renvoyer(app, p, avant[1]["id"].get<std::uint64_t>());
  ASSERT_TRUE(seul);
  EXPECT_EQ(*seul, json::parse(R"({"envoye":true})"));
  ASSERT_EQ(manques_de("kestrad")["appels"].size(), 1u);
}

// The store alone, on a clock of the test's own.
struct Garde : ::testing::Test {
  // Milliseconds, moved by hand: the tests age a call without waiting.
  std::int64_t maintenant = 1'760'000'000'000;
  EtatRelais etat;
  test::PlateformeVide plateforme;
  Application app{plateforme, Config{}, {}};
  void SetUp() override {
    // The function reads the member each time it is called, so changing it later changes the time
    // the store sees.
    etat.horloge = [this] { return maintenant; };
  }
  // Returns the id given by the store. Port 1 only fills the field, since the tests that use this
  // helper send nothing.
  std::uint64_t garder(const std::string& jeu, const std::string& viewer) {
    AppelManque a;
    a.jeu = jeu;
    a.port = 1;
    a.cible = "/x?username=" + viewer;
    a.viewer = viewer;
    return garder_manque(etat, std::move(a));
  }
  // Keeps the order of the store, which the cap test needs to tell the oldest from the newest.
  std::vector<std::string> viewers(const std::string& jeu) {
    std::vector<std::string> v;
    for (const auto& a : lister_manques(etat))
      if (a.jeu == jeu) v.push_back(a.viewer);
    return v;
  }
};

TEST_F(Garde, QuinzeMinutesPuisOublie) {
  struct Cas {
    std::int64_t ecoule_ms;
    bool garde;
  };
  // The limit is inclusive: at 900,000 ms the call is still there, one millisecond later it is
  // gone. A clock set back by a minute must not drop it.
  for (const Cas c : {Cas{0, true}, Cas{14 * 60'000, true}, Cas{15 * 60'000, true}, Cas{15 * 60'000 + 1, false},
                      Cas{-60'000, true}}) {
    // A new store for each case, so the call kept in it has id 1, the one resent below.
    EtatRelais e;
    std::int64_t t = 5'000'000;
    e.horloge = [&] { return t; };
    AppelManque a;
    a.jeu = "kestrad";
    a.port = test::port_libre();  // closed
    garder_manque(e, a);
    t += c.ecoule_ms;
    EXPECT_EQ(lister_manques(e).size(), c.garde ? 1u : 0u) << c.ecoule_ms;
    // A stale call cannot be resent either; a fresh one is tried and stays kept.
    auto r = renvoyer_manque(app, e, 1, ClientLocal(200ms));
    if (c.garde) {
      ASSERT_TRUE(r) << r.error();
      // The result holds a value, false: the attempt was made, the port is closed, and the call
      // stays.
      EXPECT_FALSE(*r);
      EXPECT_EQ(lister_manques(e).size(), 1u);
    } else {
      EXPECT_EQ(r.error(), "appel_absent");
    }
  }
}

TEST_F(Garde, CinqCentsParJeuLesPlusAnciensPartent) {
  // One more than the cap, so only k1 must go. The clock moves 1 ms per call, about half a second
  // in all, so age plays no part.
  for (int i = 1; i <= 501; ++i) {
    garder("kestrad", "k" + std::to_string(i));
    maintenant += 1;
  }
  garder("bromli", "b1");
  auto k = viewers("kestrad");
  ASSERT_EQ(k.size(), 500u);
  EXPECT_EQ(k.front(), "k2");
  EXPECT_EQ(k.back(), "k501");
  EXPECT_EQ(viewers("bromli"), std::vector<std::string>{"b1"});
  // Ids are shared by all games and not reused after a removal: 501 calls for the first game, then
  // 502 for this one.
  EXPECT_EQ(lister_manques(etat).back().id, 502u);  // ids keep growing
}

TEST_F(Garde, ListeParJeuAvecSesMembres) {
  AppelManque a;
  a.jeu = "kestrad";
  a.port = test::port_libre();
  a.route = "bombe";
  a.viewer = "Luna";
  a.outil = "TikFinity";
  // The state is a member of the fixture, so the shared pointer gets a deleter that does nothing;
  // the default one would try to free it.
  Partage p{nullptr, std::shared_ptr<EtatRelais>(&etat, [](EtatRelais*) {})};
  garder_manque(etat, a);
  // Exact text, with sorted keys. The time is the fixture's clock, and neither the target nor the
  // port of the kept call is shown.
  EXPECT_EQ(vxg::relais_manques(p).dump(),
            R"({"kestrad":{"appels":[{"heure":1760000000000,"id":1,"outil":"TikFinity","route":"bombe","viewer":"Luna"}],)"
            R"("joignable":false}})");
}

}  // namespace
}  // namespace vxg::relais

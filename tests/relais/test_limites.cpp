// What keeps the relay serving real calls when other local clients misbehave: the Host check,
// the cap on connections, the deadlines on a whole request and on the drain.
#include <gtest/gtest.h>

#include <asio/read.hpp>
#include <asio/write.hpp>
#include <future>
#include <thread>

#include "outils_test.hpp"
#include "relais/hote.hpp"
#include "relais/reponse.hpp"
#include "relais/serveur.hpp"

namespace vxg::relais {
namespace {

using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;
using test::corps_de;
using test::echanger;
using test::status_de;

// Compared whole with what the relay sends, so the order of the keys counts as much as their
// values.
const std::string requete_illisible = R"({"ok":false,"erreur":"requete"})";

// kestrad answers at once, bromli never does (a call to it holds its connection for 4 s).
struct Limites : ::testing::Test {
  // The two games come before the catalogue because members are built in this order and the
  // catalogue reads their ports. The relay is declared after the loop and the application it uses,
  // so it is released before them.
  test::JeuFactice kestrad{[](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); }};
  test::JeuMuet bromli;
  Catalogue cat = test::catalogue_avec_ports({{"kestrad", kestrad.port()}, {"bromli", bromli.port()}});
  test::PlateformeVide plateforme;
  test::Evenements evenements;
  Application app{plateforme, Config{}, evenements.emetteur()};
  std::shared_ptr<EtatRelais> etat = std::make_shared<EtatRelais>();
  test::BoucleIo boucle;
  std::shared_ptr<Relais> relais;
  asio::io_context io;

  // Each test picks its own limits, so starting the relay is left to it and not done in SetUp.
  // Port 0 lets the system choose a free port, which port() then reports. The return type must
  // stay void for ASSERT_TRUE to compile here.
  void demarrer(LimitesRelais limites) {
    auto r = demarrer_relais(boucle.executeurs(), app, etat, 0, cat, limites);
    ASSERT_TRUE(r) << r.error();
    relais = *r;
  }
  void TearDown() override {
    if (relais) relais->fermer();
  }
  std::uint16_t port() const { return relais->port(); }

  asio::ip::tcp::socket connecter() {
    asio::ip::tcp::socket s(io);
    s.connect({asio::ip::address_v4::loopback(), port()});
    return s;
  }
  // The relay counts its connections on another thread, so the number is polled: 500 turns of 10
  // ms, about 5 s at most. It must equal n exactly, and a last reading gives the result.
  bool attendre_connexions(std::size_t n) {
    for (int i = 0; i < 500 && relais->connexions() != n; ++i) std::this_thread::sleep_for(10ms);
    return relais->connexions() == n;
  }
};

// Everything the peer sends until it closes, or what came within `delai`.
std::string lire_tout(asio::ip::tcp::socket& s, std::chrono::milliseconds delai) {
  std::string recu;
  const auto fin = Horloge::now() + delai;
  // Non-blocking mode lets the loop watch its own deadline. The mode stays on after the return, so
  // later writes on the same socket run under it too.
  s.non_blocking(true);
  char t[4096];
  while (Horloge::now() < fin) {
    asio::error_code e;
    std::size_t n = s.read_some(asio::buffer(t), e);
    if (e == asio::error::would_block) {
      std::this_thread::sleep_for(5ms);
      continue;
    }
    // The peer's close and a reset both end the reading here, and the bytes already received are
    // still returned.
    if (e) break;
    recu.append(t, n);
  }
  return recu;
}

TEST(Hote, NomsLocauxEtNomsRefuses) {
  for (const char* hote : {"127.0.0.1", "127.0.0.1:7480", "127.1.2.3:1", "localhost", "LocalHost:7480", "localhost:",
                           "[::1]", "[::1]:7480", "[::ffff:127.0.0.1]:7480"})
    EXPECT_TRUE(hote_local(hote)) << hote;
  for (const char* hote : {"", "evil.example", "evil.example:7480", "127.0.0.1.nip.io", "localhost.evil.example",
                           "localhost.", "192.168.1.20:7480", "10.0.0.1", "0.0.0.0", "[2001:db8::1]:7480",
                           "[::1", "localhost:port", "127.0.0.1:7480:80", "127.0.0.1:123456", "::1", "[::]", "x",
                           "mon-pc:7480", "localhostx"})
    EXPECT_FALSE(hote_local(hote)) << hote;
}

TEST_F(Limites, HoteEtrangerRefuseSansJoindreLeJeu) {
  demarrer({});
  // The last entry sends no Host line at all and is still served.
  for (const char* entete : {"Host: 127.0.0.1:7480\r\n", "Host: localhost:7480\r\n", "Host: [::1]:7480\r\n", ""}) {
    auto e = echanger(port(), std::string("GET /kestrad/roue HTTP/1.1\r\n") + entete + "\r\n");
    EXPECT_EQ(status_de(e.reponse), 200) << entete << e.reponse;
  }
  const std::string refus = "HTTP/1.1 403 Forbidden\r\nContent-Type: application/json; charset=utf-8\r\n"
                            "Content-Length: 28\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n"
                            R"({"ok":false,"erreur":"hote"})";
  // The third request has a local Host first and a foreign one second, so one good value is not
  // enough. The last two would be answered by the relay itself without any game, which shows that
  // the check comes before that answer too.
  for (const char* requete :
       {"GET /kestrad/roue HTTP/1.1\r\nHost: rebind.evil.example:7480\r\n\r\n",
        "POST /kestrad/roue HTTP/1.1\r\nHost: 192.168.0.9:7480\r\nContent-Length: 13\r\n\r\nnickname=Luna",
        "GET /kestrad/roue HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil.example\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: evil.example\r\n\r\n", "OPTIONS / HTTP/1.1\r\nHost: evil.example\r\n\r\n"})
    EXPECT_EQ(echanger(port(), requete).reponse, refus) << requete;
  // Four is the number of calls accepted by the first loop, so the five refusals added nothing.
  EXPECT_EQ(kestrad.cibles().size(), 4u) << "a refused request reaches no game";
  EXPECT_EQ(evenements.liste().size(), 4u) << "nor the journal";
}

TEST_F(Limites, RequeteAuGouttePlusLongueQueLeDelaiTotal) {
  demarrer({.delai_requete = 1500ms});
  // One byte every 300 ms: no read waits 5 s, the whole request is cut at 1.5 s.
  auto s = connecter();
  const auto debut = Horloge::now();
  const std::string requete = "GET /kestrad/roue HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Lent: aaaaaaaaaaaaaaaaaaaaaaaaa\r\n\r\n";
  std::string recu;
  // Each pause is also a read of 300 ms, so a reply is noticed between two bytes. At this pace the
  // request, more than 50 bytes long, would take over 15 s; the cut at 1.5 s falls after about
  // five bytes.
  for (char c : requete) {
    asio::error_code e;
    asio::write(s, asio::buffer(&c, 1), e);
    recu += lire_tout(s, 300ms);
    if (e || !recu.empty()) break;
  }
  recu += lire_tout(s, 2000ms);
  const auto duree = Horloge::now() - debut;
  EXPECT_EQ(status_de(recu), 400) << recu;
  EXPECT_EQ(corps_de(recu), requete_illisible);
  // The lower bound leaves 100 ms of slack under the 1500 ms limit. The upper one stays below the
  // 5 s allowed for a single silence, so only the total limit can explain the cut.
  EXPECT_GE(duree, 1400ms);
  EXPECT_LT(duree, 3000ms);
  EXPECT_TRUE(kestrad.cibles().empty());
}

TEST_F(Limites, AuPlafondLaPlusAncienneEnAttenteEstCoupee) {
  demarrer({.connexions_max = 4});
  // Four silent clients fill the relay, oldest first.
  std::vector<asio::ip::tcp::socket> muets;
  for (int i = 0; i < 4; ++i) {
    muets.push_back(connecter());
    // Waiting for the count after each connection fixes the order in which the relay accepts them,
    // which makes muets[0] the oldest.
    ASSERT_TRUE(attendre_connexions(static_cast<std::size_t>(i + 1)));
  }
  // A real call is served at once; the oldest silent one is answered 400 and closed for it.
  auto e = echanger(port(), "GET /kestrad/roue HTTP/1.1\r\nHost: 127.0.0.1:7480\r\n\r\n");
  EXPECT_EQ(status_de(e.reponse), 200) << e.reponse;
  EXPECT_LT(e.duree, 1000ms);
  EXPECT_EQ(lire_tout(muets[0], 1000ms), texte_reponse(400, requete_illisible));
  for (std::size_t i = 1; i < muets.size(); ++i) EXPECT_EQ(lire_tout(muets[i], 50ms), "") << i << " still waits";
  for (auto& m : muets) m.close();
  ASSERT_TRUE(attendre_connexions(0));

  // Every place busy with a game: a new connection is closed at once, without a reply.
  std::vector<std::future<test::Echange>> lents;
  for (int i = 0; i < 4; ++i)
    lents.push_back(std::async(std::launch::async, [&] {
      return echanger(port(), "GET /bromli/fruit HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }));
  // The count only proves that four connections are open. One still waiting for its request could
  // be cut to make room, and the next call would then be served, hence the extra pause.
  ASSERT_TRUE(attendre_connexions(4));
  std::this_thread::sleep_for(100ms);  // all four are past their request
  auto refusee = echanger(port(), "GET /kestrad/roue HTTP/1.1\r\n\r\n");
  EXPECT_EQ(refusee.reponse, "");
  EXPECT_LT(refusee.duree, 1000ms);
  // The 502 comes once the relay gives up on the silent game, and that is what frees the places.
  for (auto& f : lents) EXPECT_EQ(status_de(f.get().reponse), 502);
  ASSERT_TRUE(attendre_connexions(0)) << "every place is given back";
  EXPECT_EQ(status_de(echanger(port(), "GET /kestrad/roue HTTP/1.1\r\n\r\n").reponse), 200);
}

TEST_F(Limites, VidangeBorneeAuTotal) {
  demarrer({.delai_vidange_total = 1000ms});
  // A body larger than the relay reads, then a byte every 200 ms after the reply.
  auto s = connecter();
  // 65536 of the 70000 announced bytes are sent. That is as much as the relay reads of a body, so
  // it replies without waiting for the other 4464.
  asio::write(s, asio::buffer(std::string("POST /kestrad/roue HTTP/1.1\r\nContent-Length: 70000\r\n\r\n") +
                              std::string(65536, 'a')));
  std::string recu;
  const auto limite = Horloge::now() + 5s;
  while (status_de(recu) == 0 && Horloge::now() < limite) recu += lire_tout(s, 50ms);
  ASSERT_EQ(status_de(recu), 200) << recu;
  const auto debut = Horloge::now();
  asio::error_code e;
  // A byte every 200 ms keeps the drain from seeing a long silence, so only its total limit of 1 s
  // can end it. A write may still succeed just after the relay closes and a later one fails, hence
  // the margin up to 3 s. The 6 s bound ends the loop if the relay keeps reading.
  while (!e && Horloge::now() - debut < 6s) {
    char c = 'z';
    asio::write(s, asio::buffer(&c, 1), e);
    std::this_thread::sleep_for(200ms);
  }
  const auto duree = Horloge::now() - debut;
  EXPECT_TRUE(e) << "the relay kept draining";
  EXPECT_LT(duree, 3000ms);
  EXPECT_TRUE(attendre_connexions(0));
}

TEST(LimitesParDefaut, DeuxDescripteursParConnexion) {
  // With no known descriptor limit, or a very high one, the cap is 1024 connections. With 1024
  // descriptors it is 384: two each make 768, and 256 remain for the rest of the program. Even 100
  // descriptors still give 16 connections.
  EXPECT_EQ(limites_par_defaut(std::nullopt).connexions_max, 1024u);
  EXPECT_EQ(limites_par_defaut(1048576).connexions_max, 1024u);
  EXPECT_EQ(limites_par_defaut(1024).connexions_max, 384u);
  EXPECT_EQ(limites_par_defaut(100).connexions_max, 16u);
  EXPECT_GE(limites_par_defaut(1024).delai_requete, 10s) << "generous: a real tool never meets it";
}

}  // namespace
}  // namespace vxg::relais

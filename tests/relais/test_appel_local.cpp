#include <gtest/gtest.h>

#include <asio/write.hpp>

#include "outils_test.hpp"
#include "relais/appel_local.hpp"
#include "relais/commandes_relais.hpp"
#include "relais/serveur.hpp"

namespace vxg::relais {
namespace {

using nlohmann::json;

TEST(AppelLocal, AdressesRefusees) {
  test::JeuFactice jeu{[](const httplib::Request&, httplib::Response& r) { r.set_content("x", "text/plain"); }};
  const auto cat = test::catalogue_avec_ports({{"kestrad", jeu.port()}});
  const std::string p = std::to_string(jeu.port());
  struct Cas {
    std::string url;
    const char* erreur;
  };
  const Cas cas[] = {
      {"pas une adresse", "adresse"},
      {"", "adresse"},
      {"http://[::1", "adresse"},
      {"http://localhost:" + p + "/etat", "adresse refusée"},
      {"https://127.0.0.1:" + p + "/etat", "adresse refusée"},
      {"ftp://127.0.0.1:" + p + "/", "adresse refusée"},
      {"http://127.0.0.2:" + p + "/etat", "adresse refusée"},
      {"http://[::1]:" + p + "/etat", "adresse refusée"},
      {"http://127.0.0.1/etat", "adresse refusée"},     // port 80
      {"http://127.0.0.1:80/etat", "adresse refusée"},  // the same once the default port is dropped
      {"http://127.0.0.1:1/etat", "adresse refusée"},
  };
  for (const auto& c : cas) {
    auto r = appeler_local(cat, c.url, std::nullopt);
    ASSERT_FALSE(r) << c.url;
    EXPECT_EQ(r.error(), c.erreur) << c.url;
  }
  EXPECT_TRUE(jeu.cibles().empty());  // nothing was sent
}

TEST(AppelLocal, GetEtPostVersUnJeu) {
  test::JeuFactice jeu{[](const httplib::Request& q, httplib::Response& r) {
    if (q.path == "/panne") {
      r.status = 500;
      r.set_content("panne", "text/plain");
    } else {
      r.set_content("réponse " + q.method, "text/plain");
    }
  }};
  const auto cat = test::catalogue_avec_ports({{"kestrad", jeu.port()}});
  const std::string base = "http://127.0.0.1:" + std::to_string(jeu.port());

  // The query travels to the game but the fragment does not: requetes[0] below has the target
  // /etat?x=1.
  auto get = appeler_local(cat, base + "/etat?x=1#frag", std::nullopt);
  ASSERT_TRUE(get) << get.error();
  EXPECT_EQ(get->dump(), R"({"corps":"réponse GET","status":200})");

  // A JSON null body counts as no body, so this is a GET like the call before it.
  auto nul = appeler_local(cat, base + "/etat", json(nullptr));
  ASSERT_TRUE(nul);
  EXPECT_EQ((*nul)["corps"], "réponse GET");

  // The scheme in capitals and the short host 127.1 are normalised before the check, and the Host
  // header verified below carries 127.0.0.1. The body's keys are given as b then a but are sent
  // sorted.
  auto post = appeler_local(cat, "HTTP://127.1:" + std::to_string(jeu.port()) + "/moi", json{{"b", 2}, {"a", "é"}});
  ASSERT_TRUE(post) << post.error();
  EXPECT_EQ((*post)["status"], 200);
  EXPECT_EQ((*post)["corps"], "réponse POST");

  // A 500 from the game is still a successful call: its status and body are passed on as they are.
  auto panne = appeler_local(cat, base + "/panne", std::nullopt);
  ASSERT_TRUE(panne);
  EXPECT_EQ(panne->dump(), R"({"corps":"panne","status":500})");

  auto requetes = jeu.requetes();
  ASSERT_EQ(requetes.size(), 4u);
  EXPECT_EQ(requetes[0].target, "/etat?x=1");
  EXPECT_EQ(requetes[0].get_header_value("User-Agent"), "vexora-games-test");
  EXPECT_TRUE(requetes[0].body.empty());
  EXPECT_EQ(requetes[2].method, "POST");
  EXPECT_EQ(requetes[2].target, "/moi");
  EXPECT_EQ(requetes[2].body, R"({"a":"é","b":2})");
  EXPECT_EQ(requetes[2].get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(requetes[2].get_header_value("User-Agent"), "vexora-games-test");
  EXPECT_EQ(requetes[2].get_header_value("Host"), "127.0.0.1:" + std::to_string(jeu.port()));
}

// A closed port and a game that never replies give the same result, status 0 with an empty body.
// The closed port comes from port_libre(), so it was free only a moment earlier.
TEST(AppelLocal, JeuFermeOuMuetStatusZero) {
  test::JeuMuet muet;
  const auto ferme = test::port_libre();
  const auto cat = test::catalogue_avec_ports({{"kestrad", ferme}, {"orvane", muet.port()}});
  auto r = appeler_local(cat, "http://127.0.0.1:" + std::to_string(ferme) + "/etat", std::nullopt);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(), R"({"corps":"","status":0})");
  auto debut = std::chrono::steady_clock::now();
  auto m = appeler_local(cat, "http://127.0.0.1:" + std::to_string(muet.port()) + "/join", std::nullopt);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->dump(), R"({"corps":"","status":0})");
  // Only a lower bound is checked: the call must leave a slow game at least 3.9 seconds before
  // giving up.
  EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(3900));
}

// The links tab's test button calls through the relay: with a game that takes the connection and
// never answers, the relay's own 502 must come back, not a call given up before it.
TEST(AppelLocal, ParLeRelaisAttendLaReponseDuRelais) {
  test::JeuMuet muet;
  const auto cat = test::catalogue_avec_ports({{"kestrad", muet.port()}});
  test::PlateformeVide plateforme;
  Application app{plateforme, Config{}, {}};
  auto etat = std::make_shared<EtatRelais>();
  test::BoucleIo boucle;
  auto relais = demarrer_relais(boucle.executeurs(), app, etat, 0, cat);
  ASSERT_TRUE(relais) << relais.error();
  // The relay was started with port 0, so the port to call has to be read back from it.
  const auto port = (*relais)->port();
  // The relay's own port is not one of the ports set in the catalogue here; passing it as the last
  // argument is what gets this address admitted.
  auto r = appeler_local(cat, "http://127.0.0.1:" + std::to_string(port) + "/kestrad/action?fx=bombe",
                         json{{"nickname", "Test"}}, port);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["status"], 502) << r->dump();
  // The relay's JSON reply comes back as text inside the body, not as a nested object.
  EXPECT_EQ((*r)["corps"], R"({"detail":"jeu fermé","erreur":"jeu_ferme","ok":false})");
  (*relais)->fermer();
}

TEST(AppelLocal, PortDuRelaisAdmis) {
  // Whatever listens on 7480 on this machine, the address is accepted: a status comes back, 0 or not.
  auto r = appeler_local(catalogue(), "http://127.0.0.1:7480/", std::nullopt);
  EXPECT_TRUE(r);
}

TEST(AppelLocal, CommandeDuProgramme) {
  test::PlateformeVide plateforme;
  Application app{plateforme, Config{}, {}};
  // The first member is null here, and both calls must be turned down on their address alone.
  Partage p{nullptr, std::make_shared<EtatRelais>()};
  auto r = vxg::appel_local(app, p, "http://localhost:7444/etat", std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "adresse refusée");
  EXPECT_EQ(vxg::appel_local(app, p, "::", std::nullopt).error(), "adresse");
}

// Answers that are not plain Content-Length bodies: chunked, cut short, without a length.
TEST(ClientLocal, CadragesDeReponse) {
  struct Cas {
    const char* nom;
    std::string reponse;
    int status;
    std::string corps;
  };
  // In the chunked case the extension ;x=y is skipped and the chunks of 3 and 2 bytes join into
  // abcde. A body cut short, 3 bytes out of 10 announced, keeps its status but is dropped whole. A
  // 100 reply is passed over for the final one. The lone byte FF becomes the three bytes of
  // U+FFFD.
  const Cas cas[] = {
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n", 200, "abcde"},
      {"until close", "HTTP/1.0 201 Created\r\n\r\nhello", 201, "hello"},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", 200, ""},
      {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 202 Accepted\r\nContent-Length: 2\r\n\r\nok", 202, "ok"},
      {"invalid UTF-8 replaced", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\na\xFF", 200, "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cas) {
    asio::io_context io;
    // The acceptor listens as soon as it is built, so the client may connect before the thread
    // reaches accept().
    asio::ip::tcp::acceptor a(io, {asio::ip::address_v4::loopback(), 0});
    // The socket closes when the lambda returns; the replies without a length or with too few
    // bytes end only through that close.
    std::thread serveur([&] {
      auto s = a.accept();
      char t[1024];
      s.read_some(asio::buffer(t));
      asio::write(s, asio::buffer(c.reponse));
    });
    AppelLocal appel;
    appel.port = a.local_endpoint().port();
    auto r = ClientLocal().appeler_bloquant(appel);
    // Joined before any ASSERT, because a failed one leaves the test and destroying a joinable
    // thread ends the whole process.
    serveur.join();
    ASSERT_TRUE(r) << c.nom;
    EXPECT_EQ(r->status, c.status) << c.nom;
    EXPECT_EQ(r->corps, c.corps) << c.nom;
  }
}

// Without the User-Agent that appeler_local adds, the request holds just its first line, Host and
// Connection. Comparing the whole text also catches an added header or a changed order.
TEST(ClientLocal, RequeteSansEnteteDuProgramme) {
  AppelLocal appel;
  appel.port = 7444;
  appel.cible = "/action?x=1";
  EXPECT_EQ(texte_appel(appel), "GET /action?x=1 HTTP/1.1\r\nHost: 127.0.0.1:7444\r\nConnection: close\r\n\r\n");
}

}  // namespace
}  // namespace vxg::relais

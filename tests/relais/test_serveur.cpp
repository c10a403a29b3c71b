/*
 * Runs a real relay on a free local port and compares what a tool receives, what the game receives
 * and what the user sees. A raw request goes in through a socket, the relay either answers it
 * alone or forwards it to a fixture game, and a forwarded call also leaves a journal entry and an
 * event, except on a diagnostic route. Most tests share one fixture, which starts a new relay for
 * each of them. The last two build their own setup, for a loop run by two threads and for a port
 * already taken.
 */
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/write.hpp>
#include <future>

#include "outils_test.hpp"
#ifdef _WIN32
#include "plateforme/utf16.hpp"
#endif
#include "relais/commandes_relais.hpp"
#include "relais/reponse.hpp"
#include "relais/serveur.hpp"

namespace vxg::relais {
namespace {

using namespace std::chrono_literals;
using test::corps_de;
using test::echanger;
using test::status_de;

// Each "é" is two bytes in UTF-8, so a cut counted in bytes gives a different text from one
// counted in characters.
std::string multioctets(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "é";
  return s;
}

// One relay on a free port, its games played by fixtures on free ports:
// kestrad and grux answer 200, orvane 204, moltzepha 500, zandor 1000 two-byte characters,
// bromli accepts and never answers, quillot is closed.
struct Relais_ : ::testing::Test {
  test::JeuFactice kestrad{[](const httplib::Request&, httplib::Response& r) { r.set_content("ok kestrad", "text/plain"); }};
  test::JeuFactice grux{[](const httplib::Request&, httplib::Response& r) { r.set_content("ok grux", "text/plain"); }};
  test::JeuFactice orvane{[](const httplib::Request&, httplib::Response& r) { r.status = 204; }};
  test::JeuFactice moltzepha{[](const httplib::Request&, httplib::Response& r) {
    r.status = 500;
    r.set_content("panne", "text/plain");
  }};
  test::JeuFactice zandor{[](const httplib::Request&, httplib::Response& r) {
    r.set_content(multioctets(1000), "text/plain; charset=utf-8");
  }};
  test::JeuMuet bromli;
  // Must follow the games, whose ports are known only once they listen.
  Catalogue cat = test::catalogue_avec_ports({{"kestrad", kestrad.port()},
                                              {"grux", grux.port()},
                                              {"orvane", orvane.port()},
                                              {"moltzepha", moltzepha.port()},
                                              {"zandor", zandor.port()},
                                              {"bromli", bromli.port()}});
  test::PlateformeVide plateforme;
  test::Evenements evenements;
  Application app{plateforme, Config{}, evenements.emetteur()};
  // The relay fills this state, and the tests read it back through the same command as the rest of
  // the program.
  Partage p{nullptr, std::make_shared<EtatRelais>()};
  test::BoucleIo boucle;
  std::shared_ptr<Relais> relais;

  void SetUp() override {
    auto r = demarrer_relais(boucle.executeurs(), app, p.relais, 0, cat);
    ASSERT_TRUE(r) << r.error();
    relais = *r;
  }
  void TearDown() override {
    if (relais) relais->fermer();
  }

  std::uint16_t port() const { return relais->port(); }
  // Each extra header must end with its own CRLF; the blank line that closes the headers is added
  // here.
  test::Echange get(const std::string& cible, const std::string& entetes = "") {
    return echanger(port(), "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\n" + entetes + "\r\n");
  }
};

TEST_F(Relais_, TableDesReponses) {
  // The port is the one really in use, so the text is built at run time. The games are listed in
  // catalogue order.
  const std::string description = R"({"jeux":["bromli","kestrad","orvane","moltzepha","zandor","quillot","grux"],"ok":true,"port":)" +
                                   std::to_string(port()) + R"(,"relais":"Vexora Games"})";
  struct Cas {
    const char* nom;
    std::string requete;
    int status;
    std::string corps;
  };
  // Key order is part of what is checked. The relay's own short errors start with "ok", while the
  // answers about a game have their keys sorted. A game's 204 becomes a 200 with an empty answer,
  // and its 500 becomes a 502 that carries the game's text. The long answer is cut from 1000
  // characters to 300, which is 600 bytes.
  const Cas cas[] = {
      {"description", "GET / HTTP/1.1\r\n\r\n", 200, description},
      {"description with a query", "GET /?a=1 HTTP/1.1\r\n\r\n", 200, description},
      {"only slashes", "GET /// HTTP/1.1\r\n\r\n", 200, description},
      {"OPTIONS", "OPTIONS /kestrad/action HTTP/1.1\r\n\r\n", 204, ""},
      {"unknown court", "GET /nope/action HTTP/1.1\r\n\r\n", 404, R"({"ok":false,"erreur":"jeu_inconnu"})"},
      {"court case-sensitive", "GET /KESTRAD/action HTTP/1.1\r\n\r\n", 404, R"({"ok":false,"erreur":"jeu_inconnu"})"},
      {"empty route", "GET /kestrad HTTP/1.1\r\n\r\n", 404, R"({"ok":false,"erreur":"route_inconnue"})"},
      {"route case-sensitive", "GET /kestrad/Action HTTP/1.1\r\n\r\n", 404, R"({"ok":false,"erreur":"route_inconnue"})"},
      {"route not decoded", "GET /kestrad/acti%6Fn HTTP/1.1\r\n\r\n", 404, R"({"ok":false,"erreur":"route_inconnue"})"},
      {"one-word request line", "GET\r\n\r\n", 400, R"({"ok":false,"erreur":"requete"})"},
      {"game 200", "GET /kestrad/action?fx=bombe&username=Luna HTTP/1.1\r\n\r\n", 200,
       R"({"jeu":"kestrad","ok":true,"reponse":"ok kestrad","route":"action","viewer":"Luna"})"},
      {"game 204", "GET /orvane/join HTTP/1.1\r\n\r\n", 200,
       R"({"jeu":"orvane","ok":true,"reponse":"","route":"join","viewer":"Viewer"})"},
      {"game 500", "GET /moltzepha/fruit HTTP/1.1\r\n\r\n", 502, R"({"detail":"panne","erreur":"jeu_500","ok":false})"},
      {"game closed", "GET /quillot/spawn HTTP/1.1\r\n\r\n", 502,
       R"({"detail":"jeu fermé","erreur":"jeu_ferme","ok":false})"},
      {"300 characters, not bytes", "GET /zandor/ajout HTTP/1.1\r\n\r\n", 200,
       R"({"jeu":"zandor","ok":true,"reponse":")" + multioctets(300) + R"(","route":"ajout","viewer":"Viewer"})"},
  };
  for (const auto& c : cas) {
    auto e = echanger(port(), c.requete);
    EXPECT_EQ(status_de(e.reponse), c.status) << c.nom;
    EXPECT_EQ(corps_de(e.reponse), c.corps) << c.nom;
    // Covers the two checks above as well; they are there to show whether the status or the body
    // is wrong.
    EXPECT_EQ(e.reponse, texte_reponse(c.status, c.corps)) << c.nom << ": headers byte for byte";
  }
}

TEST_F(Relais_, OctetsExactsDe400_404_204) {
  // Written out in full rather than built with texte_reponse, so a mistake in that function cannot
  // hide on both sides of the comparison.
  EXPECT_EQ(echanger(port(), "X\r\n\r\n").reponse,
            "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 31\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n{\"ok\":false,\"erreur\":\"requete\"}");
  EXPECT_EQ(get("/kestrad/nope").reponse,
            "HTTP/1.1 404 Not Found\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 38\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n{\"ok\":false,\"erreur\":\"route_inconnue\"}");
  EXPECT_EQ(echanger(port(), "OPTIONS / HTTP/1.1\r\n\r\n").reponse,
            "HTTP/1.1 204 No Content\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 0\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n");
}

TEST_F(Relais_, BarresAuxDeuxBoutsEtRoutesAvecBarre) {
  for (const char* cible : {"/kestrad/action", "/kestrad/action/", "//kestrad/action", "/kestrad/action//?x=1"})
    EXPECT_EQ(status_de(get(cible).reponse), 200) << cible;
  // The question mark comes from the viewer the relay adds, and its place right after the name
  // shows that no final slash reached the game.
  for (const auto& c : kestrad.cibles()) EXPECT_EQ(c.substr(0, 8), "/action?") << c;
  EXPECT_EQ(kestrad.cibles().size(), 4u);

  // Only the slashes at the ends are removed; one inside a route is part of its name.
  auto e = get("/grux/rouge/roue");
  EXPECT_EQ(corps_de(e.reponse), R"({"jeu":"grux","ok":true,"reponse":"ok grux","route":"rouge/roue","viewer":"Viewer"})");
  ASSERT_EQ(grux.cibles().size(), 1u);
  EXPECT_EQ(grux.cibles()[0], "/rouge/roue?username=Viewer");
  // Reads the built-in catalogue, not the copy with test ports, so changing the order or the port
  // there breaks this check.
  EXPECT_EQ(catalogue()[6].court, "grux");
  EXPECT_EQ(catalogue()[6].port, 4244);  // the built-in port that the fixture stands for
}

TEST_F(Relais_, AppelTransmisAvecLeViewerEtSansEnteteDeLOutil) {
  const std::string corps =
      R"({"uniqueId":"luna_7","nickname":"Luna","profilePictureUrl":"https://p.example/l.jpg","giftName":"Rose","diamondCount":1,"repeatCount":3})";
  // A GET with a body: the viewer must be read from it whatever the method.
  auto e = echanger(port(), "GET /kestrad/action?fx=bombe HTTP/1.1\r\nContent-Type: application/json\r\n"
                            "User-Agent: TikFinity/2.0\r\nX-Secret: 1\r\nContent-Length: " +
                                std::to_string(corps.size()) + "\r\n\r\n" + corps);
  EXPECT_EQ(status_de(e.reponse), 200);
  auto requetes = kestrad.requetes();
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_EQ(requetes[0].method, "GET");
  // The tool's query comes first, then the fields of the body, with the picture address
  // percent-encoded and the username last. The repeat count in the body is not passed on.
  EXPECT_EQ(requetes[0].target,
            "/action?fx=bombe&uid=luna_7&gift=Rose&d=1&avatar=https%3A%2F%2Fp.example%2Fl.jpg&username=Luna");
  // What the body said now travels in the query, so the game gets no body.
  EXPECT_TRUE(requetes[0].body.empty());
  EXPECT_FALSE(requetes[0].has_header("X-Secret"));
  // The relay adds no User-Agent of its own either.
  EXPECT_FALSE(requetes[0].has_header("User-Agent"));
  EXPECT_FALSE(requetes[0].has_header("Content-Type"));

  auto journal = vxg::relais_etat(p)["journal"];
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0]["jeu"], "kestrad");
  // The game was called on "action", but the entry shows the value of fx, which tells the user
  // which effect was asked for.
  EXPECT_EQ(journal[0]["route"], "bombe");
  EXPECT_EQ(journal[0]["viewer"], "Luna");
  EXPECT_EQ(journal[0]["outil"], "TikFinity");
  EXPECT_EQ(journal[0]["methode"], "GET");
  EXPECT_EQ(journal[0]["ok"], true);
  EXPECT_EQ(journal[0]["detail"], "");  // the game's answer goes to the tool, not to the journal
  auto ev = evenements.liste();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].first, "relais");
  // The event is compared as text: the time, which varies, must come first, and the other members
  // follow in a fixed order that is not alphabetical.
  EXPECT_EQ(ev[0].second.find(R"({"heure":)"), 0u);
  EXPECT_NE(ev[0].second.find(R"(,"jeu":"kestrad","route":"bombe","viewer":"Luna","outil":"TikFinity","methode":"GET","ok":true,"detail":""})"),
            std::string::npos)
      << ev[0].second;
}

TEST_F(Relais_, JournalSeulementPourLesAppelsTransmis) {
  get("/");
  get("/nope/action");
  get("/kestrad/nope");
  // The relay answers this and the next request by itself, so neither has anything to journal.
  echanger(port(), "OPTIONS /kestrad/action HTTP/1.1\r\n\r\n");
  echanger(port(), "X\r\n\r\n");
  auto etat = get("/kestrad/etat");  // diagnostic route: forwarded, not journalled
  EXPECT_EQ(status_de(etat.reponse), 200);
  ASSERT_EQ(kestrad.cibles().size(), 1u);
  // No viewer is added on this route, unlike on the others.
  EXPECT_EQ(kestrad.cibles()[0], "/etat");
  EXPECT_TRUE(vxg::relais_etat(p)["journal"].empty());
  EXPECT_TRUE(evenements.liste().empty());

  get("/moltzepha/fruit");
  get("/orvane/join?fx=x");
  auto journal = vxg::relais_etat(p)["journal"];
  ASSERT_EQ(journal.size(), 2u);
  // The later call comes first. Its fx does not replace the route name here, as it did for
  // "action".
  EXPECT_EQ(journal[0]["route"], "join");
  EXPECT_EQ(journal[0]["ok"], true);
  EXPECT_EQ(journal[1]["ok"], false);
  EXPECT_EQ(journal[1]["detail"], "panne");
}

// What browsers send for each way a web page can reach the relay, and what the desktop tools send.
// Markup (an image, a link, a form, a frame) is refused and journalled; a page's script and the
// tools are forwarded, a script's Origin shown in the journal.
TEST_F(Relais_, AppelsVenusDePagesWeb) {
  const std::string corps = R"({"uniqueId":"luna_7","nickname":"Luna"})";
  const std::string longueur = "Content-Length: " + std::to_string(corps.size()) + "\r\n";
  struct Cas {
    const char* nom;
    std::string requete;
    bool transmis;
    std::string origine;  // expected in the journal entry
  };
  const std::string cible = "/kestrad/action?fx=bombe&n=5&username=Luna";
  // The decision rests on the Sec-Fetch headers and not on Origin: the form and both fetches have
  // one, and only the form is refused. With mode no-cors, the destination decides: an image or a
  // script element is refused, an empty one, sent by fetch, passes. "SCRIPT" checks that case is
  // ignored. A request without these headers passes.
  const Cas cas[] = {
      {"image", "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nSec-Fetch-Site: cross-site\r\n"
                "Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n\r\n", false, ""},
      {"link", "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nSec-Fetch-Site: cross-site\r\n"
               "Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\nSec-Fetch-User: ?1\r\n\r\n", false, ""},
      {"form POST", "POST " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nOrigin: https://piege.example\r\n"
                    "Content-Type: application/x-www-form-urlencoded\r\nSec-Fetch-Site: cross-site\r\n"
                    "Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\nContent-Length: 3\r\n\r\na=1",
       false, "https://piege.example"},
      {"frame", "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nSec-Fetch-Mode: navigate\r\n"
                "Sec-Fetch-Dest: iframe\r\n\r\n", false, ""},
      {"script element", "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nSec-Fetch-Mode: no-cors\r\n"
                         "Sec-Fetch-Dest: SCRIPT\r\n\r\n", false, ""},
      {"no-cors fetch", "POST " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nOrigin: https://outil.example\r\n"
                        "Content-Type: text/plain;charset=UTF-8\r\nSec-Fetch-Site: cross-site\r\n"
                        "Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: empty\r\n" + longueur + "\r\n" + corps,
       true, "https://outil.example"},
      {"CORS fetch", "POST " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nOrigin: https://outil.example\r\n"
                     "Content-Type: application/json\r\nSec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: cors\r\n"
                     "Sec-Fetch-Dest: empty\r\n" + longueur + "\r\n" + corps,
       true, "https://outil.example"},
      {"TikFinity", "POST " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nUser-Agent: TikFinity/2.0\r\n"
                    "Content-Type: application/json\r\n" + longueur + "\r\n" + corps, true, ""},
      {"curl-like tool", "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nUser-Agent: curl/8.0\r\nAccept: */*\r\n\r\n",
       true, ""},
      {"HTTP/1.0 without headers", "GET " + cible + " HTTP/1.0\r\n\r\n", true, ""},
  };
  // A running total: the game's count must grow on a forwarded case and stay still on a refused
  // one, so the order of the cases does not matter here.
  std::size_t transmis = 0;
  for (const auto& c : cas) {
    auto e = echanger(port(), c.requete);
    if (c.transmis) {
      ++transmis;
      EXPECT_EQ(status_de(e.reponse), 200) << c.nom;
    } else {
      EXPECT_EQ(e.reponse, texte_reponse(403, R"({"ok":false,"erreur":"origine"})")) << c.nom;
    }
    EXPECT_EQ(kestrad.cibles().size(), transmis) << c.nom << ": forwarded or not";
    auto journal = vxg::relais_etat(p)["journal"];
    // The next lines read entry 0, the newest, so each case checks its own call.
    ASSERT_FALSE(journal.empty()) << c.nom;
    EXPECT_EQ(journal[0]["ok"], c.transmis) << c.nom;
    EXPECT_EQ(journal[0]["route"], "bombe") << c.nom;
    EXPECT_EQ(journal[0]["viewer"], "Luna") << c.nom;
    EXPECT_EQ(journal[0]["detail"], c.transmis ? "" : "page web refusée") << c.nom;
    // The member is missing when there was no Origin, and the default then makes it equal to the
    // empty text of the table.
    EXPECT_EQ(journal[0].value("origine", ""), c.origine) << c.nom;
  }
  EXPECT_EQ(vxg::relais_etat(p)["journal"].size(), std::size(cas));
  // The event of a call with an Origin carries it last; a tool's event keeps its bytes.
  auto ev = evenements.liste();
  ASSERT_EQ(ev.size(), std::size(cas));
  // The index is a position in the table above: 2 is the form and 7 the first desktop tool. A case
  // inserted before them shifts both.
  EXPECT_NE(ev[2].second.find(R"(,"ok":false,"detail":"page web refusée","origine":"https://piege.example"})"),
            std::string::npos)
      << ev[2].second;
  EXPECT_EQ(ev[7].second.find("origine"), std::string::npos) << ev[7].second;
}

TEST_F(Relais_, PageRefuseeSurRouteDeDiagnosticNiTransmiseNiJournalisee) {
  // The two rules combine: the page is refused as on any route, and the diagnostic route keeps the
  // refusal out of the journal.
  auto e = get("/kestrad/etat", "Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n");
  EXPECT_EQ(status_de(e.reponse), 403);
  EXPECT_TRUE(kestrad.cibles().empty());
  EXPECT_TRUE(vxg::relais_etat(p)["journal"].empty());
}

TEST_F(Relais_, MethodeOptionsEnMinusculesEstTransmise) {
  // HTTP methods are case-sensitive, so only the upper-case word gets the relay's own 204. This
  // one goes to the game, and the journal keeps it as it was typed.
  auto e = echanger(port(), "options /kestrad/roue HTTP/1.1\r\n\r\n");
  EXPECT_EQ(status_de(e.reponse), 200);
  EXPECT_EQ(kestrad.cibles().size(), 1u);
  EXPECT_EQ(vxg::relais_etat(p)["journal"][0]["methode"], "options");
}

TEST_F(Relais_, CorpsCoupeA65536) {
  // A form body whose nickname ends exactly at byte 65536; what follows would lengthen it.
  const std::string fin = "&nickname=Bob";
  // 4 bytes of "pad=", 65519 of padding and 13 of the ending make 65536. The 4464 letters added
  // next would turn Bob into Bobzzz... if one byte too many were read.
  std::string corps = "pad=" + std::string(65536 - 4 - fin.size(), 'a') + fin;
  ASSERT_EQ(corps.size(), 65536u);
  corps += std::string(70000 - corps.size(), 'z');
  auto e = echanger(port(), "POST /kestrad/roue HTTP/1.1\r\nContent-Length: 70000\r\n\r\n" + corps);
  // Closing a TCP socket with unread data usually sends a reset, which can destroy the reply on
  // its way. No reset here means that the relay took in the surplus before closing.
  EXPECT_FALSE(e.reinitialisee);
  EXPECT_EQ(status_de(e.reponse), 200);
  EXPECT_NE(corps_de(e.reponse).find(R"("viewer":"Bob")"), std::string::npos) << corps_de(e.reponse);
}

TEST_F(Relais_, CorpsPlusCourtQuAnnonceQuandLOutilFerme) {
  // 11 of the 100 announced bytes arrive, then the tool closes its sending side. The relay uses
  // what it has instead of refusing the call.
  auto e = echanger(port(), "POST /kestrad/roue HTTP/1.1\r\nContent-Length: 100\r\n\r\nnickname=Al", true);
  EXPECT_NE(corps_de(e.reponse).find(R"("viewer":"Al")"), std::string::npos) << e.reponse;
}

TEST_F(Relais_, SansContentLengthLeCorpsEstVide) {
  auto e = echanger(port(), "POST /kestrad/roue HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                            "e\r\nnickname=Luna\r\n0\r\n\r\n");
  // A chunked body is not read, so its nickname is not seen and the default viewer stands in.
  EXPECT_NE(corps_de(e.reponse).find(R"("viewer":"Viewer")"), std::string::npos) << e.reponse;
}

TEST_F(Relais_, EntetesSansLigneVideEt400ApresCinqSecondes) {
  // Two requests in parallel: one silent after its headers, one with LF-only lines.
  auto silencieuse = std::async(std::launch::async, [&] { return echanger(port(), "GET /kestrad/action HTTP/1.1\r\nHost: 127.0.0.1:7480\r\n"); });
  // Lines that end in LF alone do not form the blank line the relay looks for, so this request
  // stays unfinished, like the silent one.
  auto lf = std::async(std::launch::async, [&] { return echanger(port(), "GET /kestrad/action HTTP/1.1\nHost: 127.0.0.1:7480\n\n"); });
  // LF-only lines with the tool closing its side: given up at once.
  auto fermee = echanger(port(), "GET /kestrad/action HTTP/1.1\nHost: 127.0.0.1:7480\n\n", true);
  EXPECT_EQ(corps_de(fermee.reponse), R"({"ok":false,"erreur":"requete"})");
  EXPECT_LT(fermee.duree, 3000ms);
  // Both were sent before the closed one and waited for in parallel, so the test lasts about 5 s
  // and not 10.
  for (auto* f : {&silencieuse, &lf}) {
    auto e = f->get();
    EXPECT_EQ(status_de(e.reponse), 400);
    EXPECT_EQ(corps_de(e.reponse), R"({"ok":false,"erreur":"requete"})");
    // 100 ms of slack under the 5 s limit; the wide upper bound allows for a slow machine.
    EXPECT_GE(e.duree, 4900ms);
    EXPECT_LT(e.duree, 20000ms);
  }
}

TEST_F(Relais_, DelaiRedemarreAChaqueLecture) {
  // Bytes every 2 s for 7 s: no single silence reaches 5 s, so the request is served.
  asio::io_context io;
  asio::ip::tcp::socket s(io);
  s.connect({asio::ip::address_v4::loopback(), port()});
  auto debut = std::chrono::steady_clock::now();
  for (const char* morceau : {"GET /kestrad/roue", " HTTP/1.1\r\n", "Host: 127.0.0.1:7480\r\n", "\r\n"}) {
    asio::write(s, asio::buffer(std::string(morceau)));
    // Three pauses of 2.3 s make 6.9 s in all, beyond 5 s, while each stays below it. No pause
    // follows the last piece, which completes the request.
    if (std::string(morceau) != "\r\n") std::this_thread::sleep_for(2300ms);
  }
  std::string reponse;
  asio::error_code e;
  char t[4096];
  while (!e) reponse.append(t, s.read_some(asio::buffer(t), e));
  // Proves that the request really lasted longer than one silence limit, without which the 200
  // would prove nothing.
  EXPECT_GE(std::chrono::steady_clock::now() - debut, 6900ms);
  EXPECT_EQ(status_de(reponse), 200) << reponse;
}

TEST_F(Relais_, JeuMuetJeuFermeEnQuatreSecondes) {
  auto e = get("/bromli/fruit");
  EXPECT_EQ(corps_de(e.reponse), R"({"detail":"jeu fermé","erreur":"jeu_ferme","ok":false})");
  // The tool gets the same text as for a closed game, and only the time differs: the relay waits
  // about 4 s for an answer before it gives up.
  EXPECT_GE(e.duree, 3900ms);
  EXPECT_LT(e.duree, 15000ms);
  auto journal = vxg::relais_etat(p)["journal"];
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0]["detail"], "jeu fermé");
  EXPECT_EQ(journal[0]["ok"], false);
}

TEST_F(Relais_, EnteteTropLongue400) {
  // The blank line is missing and the headers pass the size the relay accepts, so it answers 400
  // instead of reading on.
  auto e = echanger(port(), "GET /kestrad/roue HTTP/1.1\r\nX: " + std::string(70000, 'a'));
  EXPECT_EQ(corps_de(e.reponse), R"({"ok":false,"erreur":"requete"})");
  // The client must still be able to read that answer although it sent far more than was needed.
  EXPECT_FALSE(e.reinitialisee);
}

TEST_F(Relais_, AppelsSimultanesIndependants) {
  // A silent game call does not hold up the others.
  auto lente = std::async(std::launch::async, [&] { return get("/bromli/fruit"); });
  // Gives the slow call time to reach the silent game, so that the fast ones really run beside it.
  std::this_thread::sleep_for(200ms);
  std::vector<std::future<test::Echange>> rapides;
  for (int i = 0; i < 20; ++i) rapides.push_back(std::async(std::launch::async, [&] { return get("/kestrad/roue"); }));
  for (auto& f : rapides) {
    auto e = f.get();
    EXPECT_EQ(status_de(e.reponse), 200);
    // Below the 4 s that the slow call takes: a call queued behind it could not finish in time.
    EXPECT_LT(e.duree, 3000ms);
  }
  EXPECT_EQ(status_de(lente.get().reponse), 502);
  // Twenty fast calls and the slow one, which is journalled although it failed.
  EXPECT_EQ(vxg::relais_etat(p)["journal"].size(), 21u);
}

// The relay also runs on one event loop shared by several threads (its timer handlers may then
// run beside the connection's own steps).
TEST(Relais, UneBoucleADeuxFils) {
  test::JeuFactice jeu{[](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); }};
  const auto cat = test::catalogue_avec_ports({{"kestrad", jeu.port()}});
  test::PlateformeVide plateforme;
  test::Evenements evenements;
  Application app{plateforme, Config{}, evenements.emetteur()};
  auto etat = std::make_shared<EtatRelais>();
  asio::io_context io;
  // Without this, run() could return in both threads before the relay has given the loop any work.
  auto garde = asio::make_work_guard(io);
  std::thread a([&] { io.run(); }), b([&] { io.run(); });
  auto r = demarrer_relais(io.get_executor(), app, etat, 0, cat);
  ASSERT_TRUE(r);
  std::vector<std::future<test::Echange>> appels;
  // Forty clients at once, to make the two threads handle connections at the same time.
  for (int i = 0; i < 40; ++i)
    appels.push_back(std::async(std::launch::async, [&] {
      return echanger((*r)->port(), "GET /kestrad/roue HTTP/1.1\r\n\r\n");
    }));
  for (auto& f : appels) EXPECT_EQ(status_de(f.get().reponse), 200);
  // The blank line is missing, so the silence timer ends this request. That covers the timer's
  // path on the shared loop.
  auto lent = echanger((*r)->port(), "GET /kestrad/roue HTTP/1.1\r\n");
  EXPECT_EQ(status_de(lent.reponse), 400);
  // One event per forwarded call; the unfinished request added none.
  EXPECT_EQ(evenements.liste().size(), 40u);
  (*r)->fermer();
  // The relay closes first, then the loop is released and stopped. Both threads must be joined
  // before the loop and the variables they use go out of scope; destroying a thread that is still
  // joinable ends the program.
  garde.reset();
  io.stop();
  a.join();
  b.join();
}

TEST(Relais, PortDejaPrisMessageFrancais) {
  test::PlateformeVide plateforme;
  Application app{plateforme, Config{}, {}};
  auto etat = std::make_shared<EtatRelais>();
  test::BoucleIo boucle;
  // Holds a port chosen by the system for the whole test, so the relay started on that same port
  // must fail.
  asio::ip::tcp::acceptor occupant(boucle.io(), {asio::ip::address_v4::loopback(), 0});
  const auto port = occupant.local_endpoint().port();
  auto r = demarrer_relais(boucle.io().get_executor(), app, etat, port);
  ASSERT_FALSE(r);
  auto erreur = etat->erreur.copie();
  // Both levels are checked because the text is read through two dereferences below.
  ASSERT_TRUE(erreur && *erreur);
#ifdef _WIN32
  // The system's own sentence for its code (Wine has none, and says "erreur 10048").
  const std::string raison = texte_erreur_windows(WSAEADDRINUSE);
#else
  // The text of the C library for this error, which appears as it is inside the French sentence.
  const std::string raison = "Address already in use";
#endif
  const std::string attendu =
      "Le port " + std::to_string(port) + " est déjà utilisé (" + raison + "). Vexora Games est peut-être déjà ouvert.";
  EXPECT_EQ(**erreur, attendu);
  // The same sentence must reach the caller, the shared state and the status command, so that the
  // user reads one message wherever it is shown.
  EXPECT_EQ(r.error(), attendu);
  Partage p{nullptr, etat};
  EXPECT_EQ(vxg::relais_etat(p)["erreur"], attendu);
  // The sentence built alone from a fixed port and reason, so its wording is checked the same way
  // on each platform.
  EXPECT_EQ(message_port_occupe(7480, "Address already in use"),
            "Le port 7480 est déjà utilisé (Address already in use). Vexora Games est peut-être déjà ouvert.");
}

}  // namespace
}  // namespace vxg::relais

// The page served to a browser's app window, on real sockets: who gets in, what runs, what the
// page hears, when the program ends, and the second start's handover.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "../commun/plateforme_test.hpp"
#include "app/programme.hpp"
#include "erreurs/erreurs.hpp"
#include "etat/config.hpp"
#include "plateforme/fenetre_navigateur.hpp"
#include "relais/etat_relais.hpp"
#include "shell/navigateur/acces.hpp"
#include "shell/navigateur/diffusion.hpp"
#include "shell/navigateur/passation.hpp"
#include "shell/navigateur/script_pont.hpp"
#include "shell/navigateur/serveur_page.hpp"

namespace vxg::shell {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A whole program with its page server on a real port, and a test platform that records what would
// be opened. Members are destroyed in reverse order: the page goes first, then the program it
// refers to, then the diffusion both use. The event callback captures this, so a Banc has to stay
// where it was built.
struct Banc {
  // Not owned: it points into the platform the program holds, and is valid as long as the program
  // is.
  test::PlateformeTest* plateforme = nullptr;
  Diffusion diffusion;
  std::unique_ptr<Programme> programme;
  std::unique_ptr<ServeurPage> page;
  // The secret a second start must present to be given an entry; passed to the server below and
  // written to the handover file by the tests.
  std::string jeton_passation = secret_aleatoire();

  Banc() {
    auto p = std::make_unique<test::PlateformeTest>();
    // Taken before the move, after which p is empty.
    plateforme = p.get();
    // Events take the same path as in real use: the program names them, bloc_evenement frames them
    // and the diffusion passes them to each open page.
    auto cree = Programme::creer(std::move(p), config_deploiement(), [this](const std::string& nom, const std::string& d) {
      diffusion.envoyer(bloc_evenement(nom, d));
    });
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(cree.has_value());
    programme = std::move(*cree);
    auto ouverte = ServeurPage::ouvrir(*programme, diffusion, {"default-src 'self'", std::nullopt, jeton_passation});
    EXPECT_TRUE(ouverte.has_value());
    page = std::move(*ouverte);
  }
  // Stops serving while the program and the diffusion are still alive, so no request can reach
  // them during their destruction.
  ~Banc() { page->fermer(); }

  std::uint16_t port() const { return page->port(); }
  std::string origine() const { return "http://127.0.0.1:" + std::to_string(port()); }
  std::string hote() const { return "127.0.0.1:" + std::to_string(port()); }
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port());
    // An answer that never comes becomes a failure after 5 s instead of a test that hangs.
    c.set_read_timeout(5s);
    return c;
  }

  // Enters through a fresh entry address as the browser would: the cookie it is given.
  std::string entrer() {
    // The address is absolute while the client wants a path, so the origin is cut off the front.
    auto adresse = page->acces().nouvelle_entree();
    auto r = client().Get(adresse.substr(origine().size()).c_str());
    EXPECT_TRUE(r);
    EXPECT_EQ(r->status, 303);
    auto cookie = r->get_header_value("Set-Cookie");
    // Keeps the name and value only. The attributes after the first semicolon are for the browser,
    // which does not send them back.
    return cookie.substr(0, cookie.find(';'));
  }

  // Posts a command the way the page would. An empty origine_page sends no Origin header at all,
  // which is not the same as an Origin that is empty.
  httplib::Result commande(const std::string& cookie, const json& message, const std::string& origine_page) {
    httplib::Headers h{{"Cookie", cookie}};
    if (!origine_page.empty()) h.emplace("Origin", origine_page);
    return client().Post(std::string(chemin_commande).c_str(), h, message.dump(), "application/json");
  }

  // Puts one entry in the journal so that relais_vider, if it ran, would leave a visible trace.
  void remplir_journal() {
    EntreeJournal e;
    e.jeu = "kestrad";
    e.route = "bombe";
    (void)programme->partage().relais->journal.avec([&](auto& j) { j.push_front(e); });
  }
  std::size_t journal() const {
    return programme->partage().relais->journal.copie().value().size();
  }
};

// The envelope of a valid command. There is no key in it: in this mode the cookie and the headers
// identify the page.
json commande_json(const std::string& nom, json args = json::object()) {
  return {{"id", 1}, {"type", "commande"}, {"nom", nom}, {"args", std::move(args)}};
}

TEST(PageNavigateur, EntreeDonneUnCookieEtRedirigeUneSeuleFois) {
  Banc b;
  auto adresse = b.page->acces().nouvelle_entree();
  ASSERT_TRUE(adresse.starts_with(b.origine() + "/_vxg/entree/"));
  // What a browser would request: the address without its origin.
  const std::string chemin = adresse.substr(b.origine().size());
  auto r = b.client().Get(chemin.c_str());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 303);
  EXPECT_EQ(r->get_header_value("Location"), "/");
  auto cookie = r->get_header_value("Set-Cookie");
  EXPECT_TRUE(cookie.starts_with("vxg=")) << cookie;
  EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos);
  // 4 skips "vxg=" and 13 skips "/_vxg/entree/", so the two secrets themselves are compared. The
  // entry's secret can show up in an address bar or a history, so it must not double as the
  // session's value.
  EXPECT_EQ(cookie.substr(4, 64).find(chemin.substr(13)), std::string::npos) << "the cookie is not the secret";
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "");

  // The secret was in an address bar: spent.
  auto encore = b.client().Get(chemin.c_str());
  ASSERT_TRUE(encore);
  // The same address a second time: refused and without a cookie, so a copied link opens nothing.
  EXPECT_EQ(encore->status, 403);
  EXPECT_FALSE(encore->has_header("Set-Cookie"));
}

TEST(PageNavigateur, PageEtPontAvecLeCookie) {
  Banc b;
  auto cookie = b.entrer();
  auto r = b.client().Get("/", {{"Cookie", cookie}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->get_header_value("Content-Security-Policy"), "default-src 'self'");
  EXPECT_TRUE(r->get_header_value("Content-Type").starts_with("text/html"));
  // The bridge runs before any script of the application.
  auto pont = r->body.find("<script src=\"/_vxg/pont.js\"></script>");
  ASSERT_NE(pont, std::string::npos);
  // The search restarts 10 characters on, past the bridge's own tag. With no other script in the
  // page, find gives npos, the largest value, and the comparison still holds.
  EXPECT_LT(pont, r->body.find("<script", pont + 10));
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "");

  auto js = b.client().Get("/_vxg/pont.js", {{"Cookie", cookie}});
  ASSERT_TRUE(js);
  EXPECT_EQ(js->status, 200);
  // The served script is exactly what the function builds, with no change on the way.
  EXPECT_EQ(js->body, script_pont_navigateur(false));
  EXPECT_TRUE(js->get_header_value("Content-Type").starts_with("text/javascript"));
  auto absent = b.client().Get("/rien.js", {{"Cookie", cookie}});
  ASSERT_TRUE(absent);
  // 404 and not 403: the cookie was accepted, and only the file is missing.
  EXPECT_EQ(absent->status, 404);
}

TEST(PageNavigateur, CommandesCommeDansLaFenetre) {
  Banc b;
  auto cookie = b.entrer();
  auto r = b.commande(cookie, commande_json("relais_etat"), b.origine());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  auto v = json::parse(r->body);
  EXPECT_EQ(v["ok"], true);
  // Checks the form of the value only, since the journal's content is not fixed here.
  EXPECT_TRUE(v["valeur"].contains("journal"));

  // Errors come back as the bare string the command gave, byte for byte.
  std::promise<Resultat> direct;
  // Runs the same command without the HTTP layer to learn the expected text. The result arrives
  // through a callback, and get() waits for it, whichever thread delivers it.
  executer(b.programme->contexte(), "installer_jeu", {{"slug", "x"}, {"version", "1"}}, b.programme->planificateur(),
           [&](Resultat res) { direct.set_value(std::move(res)); });
  auto attendu = direct.get_future().get();
  ASSERT_FALSE(attendu.has_value());
  // An empty text means only that the error must be a string. The first row compares against the
  // error just obtained; the last lacks an id and is refused while the envelope is read.
  for (const auto& [message, texte] : std::vector<std::pair<json, std::string>>{
           {commande_json("installer_jeu", {{"slug", "x"}, {"version", "1"}}), attendu.error()},
           {commande_json("pas_une_commande"), ""},
           {json{{"type", "commande"}, {"nom", "relais_etat"}}, "message sans identifiant"},
       }) {
    auto e = b.commande(cookie, message, b.origine());
    ASSERT_TRUE(e);
    auto ev = json::parse(e->body);
    EXPECT_EQ(ev["ok"], false) << e->body;
    ASSERT_TRUE(ev["erreur"].is_string());
    if (!texte.empty()) {
      EXPECT_EQ(ev["erreur"].get<std::string>(), texte);
    }
  }

  // The opener hands the system the address the URL parser wrote back; other schemes are refused.
  auto o = b.commande(cookie, {{"id", 2}, {"type", "opener"}, {"action", "ouvrir_url"}, {"url", "https://Exemple.COM/a/../b"}},
                      b.origine());
  ASSERT_TRUE(o);
  EXPECT_EQ(json::parse(o->body)["ok"], true) << o->body;
  ASSERT_EQ(b.plateforme->ouverts.size(), 1u);
  // The host is in lower case and /a/../b has become /b: what the system receives is the parsed
  // address, not the text the page sent.
  EXPECT_EQ(b.plateforme->ouverts[0], "https://exemple.com/b");
  auto refus = b.commande(cookie, {{"id", 3}, {"type", "opener"}, {"action", "ouvrir_url"}, {"url", "file:///etc/passwd"}},
                          b.origine());
  ASSERT_TRUE(refus);
  EXPECT_EQ(json::parse(refus->body)["ok"], false);
  // Still one: the refused file: address was not handed over.
  EXPECT_EQ(b.plateforme->ouverts.size(), 1u);
}

// The shell's own components answer in this mode too; the browser owns the window.
TEST(PageNavigateur, ComposantsDeLaCoquille) {
  Banc b;
  auto cookie = b.entrer();
  // Gives back a null JSON when there is no answer, which equals none of the expected replies.
  auto envoyer = [&](const json& m) {
    auto r = b.commande(cookie, m, b.origine());
    EXPECT_TRUE(r);
    return r ? json::parse(r->body) : json();
  };
  for (const char* a : {"minimiser", "basculer_maximiser", "fermer", "glisser"})
    EXPECT_EQ(envoyer({{"id", 1}, {"type", "fenetre"}, {"action", a}}), json::parse(R"({"ok":true,"valeur":null})")) << a;
  // Nothing offered yet: the updater says so, as in the window.
  EXPECT_EQ(envoyer({{"id", 2}, {"type", "mise_a_jour"}, {"action", "installer"}}),
            (json{{"ok", false}, {"erreur", texte_de<Erreur::maj_absente>()}}));
  // Started without its program's path (as here), the restart is refused and the program goes on.
  EXPECT_EQ(envoyer({{"id", 3}, {"type", "processus"}, {"action", "redemarrer"}}),
            (json{{"ok", false}, {"erreur", texte_de<Erreur::redemarrage_sans_programme>()}}));
  // A refused restart must not leave the request pending, or the program would end later without a
  // successor.
  EXPECT_FALSE(b.page->redemarrage_demande());
  // A folder that does not exist is not handed to the system.
  auto dossier = envoyer({{"id", 4}, {"type", "opener"}, {"action", "reveler_dossier"}, {"chemin", "/rien/ici"}});
  EXPECT_EQ(dossier["ok"], false);
  EXPECT_TRUE(b.plateforme->ouverts.empty());
  EXPECT_EQ(envoyer({{"id", 5}, {"type", "fenetre"}, {"action", "voler"}})["ok"], false);
}

// Each request is refused with 403 and runs nothing: relais_vider would empty the journal.
TEST(PageNavigateur, RefusSansRienExecuter) {
  Banc b;
  auto cookie = b.entrer();
  // Right name, right length, right alphabet: only the value is wrong.
  const std::string autre = "vxg=" + secret_aleatoire();
  // The command is chosen because its effect can be seen from outside: a journal that still has
  // its entries proves nothing ran.
  const std::string vider = commande_json("relais_vider").dump();
  // Type and path default to those of a valid command, so most rows differ from an accepted
  // request only in the header they are named after. The later ones also change the type or aim at
  // the event stream or the handover.
  struct Cas {
    const char* nom;
    httplib::Headers entetes;
    std::string type = "application/json";
    std::string chemin = std::string(chemin_commande);
  };
  const std::string o = b.origine();
  const std::vector<Cas> cas{
      {"sans cookie", {{"Origin", o}}},
      {"mauvais cookie", {{"Cookie", autre}, {"Origin", o}}},
      {"cookie trop court", {{"Cookie", cookie.substr(0, cookie.size() - 1)}, {"Origin", o}}},
      {"cookie d'un autre nom", {{"Cookie", "x" + cookie}, {"Origin", o}}},
      {"hôte étranger", {{"Cookie", cookie}, {"Origin", o}, {"Host", "evil.example:" + std::to_string(b.port())}}},
      {"hôte localhost", {{"Cookie", cookie}, {"Origin", o}, {"Host", "localhost:" + std::to_string(b.port())}}},
      {"hôte d'un autre port", {{"Cookie", cookie}, {"Origin", o}, {"Host", "127.0.0.1:1"}}},
      {"origine étrangère", {{"Cookie", cookie}, {"Origin", "https://evil.example"}}},
      {"origine d'un autre port", {{"Cookie", cookie}, {"Origin", "http://127.0.0.1:1"}}},
      {"origine absente", {{"Cookie", cookie}}},
      {"origine null", {{"Cookie", cookie}, {"Origin", "null"}}},
      // A cross-site page's form and no-cors fetch: SameSite keeps the cookie home, and their
      // Origin is their own anyway.
      {"formulaire d'un autre site", {{"Origin", "https://evil.example"}}, "application/x-www-form-urlencoded"},
      {"fetch no-cors d'un autre site", {{"Origin", "https://evil.example"}}, "text/plain"},
      {"flux d'événements étranger", {{"Cookie", cookie}, {"Origin", "https://evil.example"}}, "text/plain",
       std::string(chemin_evenements)},
      {"passation sans jeton", {{"Cookie", cookie}, {"Origin", o}}, "text/plain", std::string(chemin_passation)},
      {"passation avec un autre jeton", {{"Authorization", "Bearer " + secret_aleatoire()}}, "text/plain",
       std::string(chemin_passation)},
  };
  for (const auto& c : cas) {
    // Refilled on each turn so there is always at least one entry to lose.
    b.remplir_journal();
    const auto avant = b.journal();
    // Read as a stream and left after the first bytes: an event stream let in would never end.
    auto client = b.client();
    httplib::Request req;
    req.method = "POST";
    req.path = c.chemin;
    req.headers = c.entetes;
    req.headers.emplace("Content-Type", c.type);
    req.body = vider;
    std::string corps;
    // Returning false ends the transfer after the first piece. A refusal is short enough to arrive
    // whole, while a stream let in by mistake would otherwise keep the test waiting.
    req.content_receiver = [&](const char* d, std::size_t l, std::uint64_t, std::uint64_t) {
      corps.append(d, l);
      return false;
    };
    httplib::Response r;
    httplib::Error erreur;
    // The return value says nothing useful here, because stopping the transfer counts as a
    // cancelled request. The status and headers are already in r.
    client.send(req, r, erreur);
    EXPECT_EQ(r.status, 403) << c.nom;
    EXPECT_EQ(corps, "interdit") << c.nom;
    EXPECT_FALSE(r.has_header("Access-Control-Allow-Origin")) << c.nom;
    EXPECT_EQ(b.journal(), avant) << c.nom << ": the command ran";
  }
  // Counts the subscribed pages: a stream that was opened and then left could still be registered.
  EXPECT_EQ(b.diffusion.vie().pages, 0u) << "no foreign stream was kept";
  // A GET of the page itself without the cookie gets nothing of it either.
  auto page = b.client().Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 403);
  EXPECT_EQ(page->body.find("pont.js"), std::string::npos);

  // The same request with everything right does run.
  auto r = b.commande(cookie, commande_json("relais_vider"), o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // The counterpart of the refusals: the command does empty the journal when it runs, so the
  // unchanged counts above mean something.
  EXPECT_EQ(b.journal(), 0u);
}

// Reads the event stream of one page until `n` data blocks came (or 5 s).
std::vector<json> lire_evenements(Banc& b, const std::string& cookie, std::size_t n, std::promise<void>* pret) {
  // Opens the stream as the page does, with a POST, and collects the events as they come. The
  // caller uses pret to learn that the stream is open; events sent before a page has subscribed
  // would not reach it.
  std::vector<json> recus;
  std::string tampon;
  auto client = b.client();
  httplib::Request req;
  req.method = "POST";
  req.path = std::string(chemin_evenements);
  req.headers = {{"Cookie", cookie}, {"Origin", b.origine()}, {"Content-Length", "0"}};
  const auto fin = std::chrono::steady_clock::now() + 5s;
  bool signale = false;
  req.content_receiver = [&](const char* d, std::size_t l, std::uint64_t, std::uint64_t) {
    // The first bytes of any kind show that the server has accepted the stream. A promise can be
    // set only once, hence the flag.
    if (!signale && pret != nullptr) {
      pret->set_value();
      signale = true;
    }
    tampon.append(d, l);
    // A blank line ends a block. A piece of the transfer may hold several blocks or only part of
    // one, so what follows the last separator stays in tampon until more arrives.
    for (std::size_t i; (i = tampon.find("\n\n")) != std::string::npos;) {
      auto bloc = tampon.substr(0, i);
      tampon.erase(0, i + 2);
      // Blocks that do not start with "data: " carry no event and are skipped; 6 is the length of
      // that prefix.
      if (bloc.starts_with("data: ")) recus.push_back(json::parse(bloc.substr(6)));
    }
    // Returning false closes the connection from this side, which is how the page leaves. The time
    // limit is only looked at when something arrives.
    return recus.size() < n && std::chrono::steady_clock::now() < fin;
  };
  httplib::Response res;
  httplib::Error erreur;
  client.send(req, res, erreur);
  // If nothing came at all, the waiting thread is released here, so the test fails on its count
  // and does not hang.
  if (!signale && pret != nullptr) pret->set_value();
  return recus;
}

TEST(PageNavigateur, UnEvenementAChaquePage) {
  Banc b;
  auto c1 = b.entrer();
  // A second entry with its own cookie: two sessions can be open at the same time.
  auto c2 = b.entrer();
  std::promise<void> p1, p2;
  auto f1 = p1.get_future(), f2 = p2.get_future();
  auto page1 = std::async(std::launch::async, [&] { return lire_evenements(b, c1, 2, &p1); });
  auto page2 = std::async(std::launch::async, [&] { return lire_evenements(b, c2, 2, &p2); });
  f1.wait();
  f2.wait();
  // Waits up to one second for both subscriptions, so the events below cannot be sent too early
  // for one of them.
  for (int i = 0; i < 100 && b.diffusion.vie().pages < 2; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(b.diffusion.vie().pages, 2u);
  b.programme->app().emettre("relais", R"({"jeu":"kestrad","viewer":"Luna"})");
  b.programme->app().emettre("progres", R"({"slug":"vexora-kestrad","recu":10,"total":null})");
  // Each page has its own reader, and both must receive the two events in the order they were
  // sent.
  for (auto* f : {&page1, &page2}) {
    auto recus = f->get();
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus[0], json::parse(R"({"nom":"relais","donnees":{"jeu":"kestrad","viewer":"Luna"}})"));
    EXPECT_EQ(recus[1]["nom"], "progres");
    EXPECT_EQ(recus[1]["donnees"]["recu"], 10);
  }
  // Both pages left: the program may end.
  for (int i = 0; i < 300 && b.diffusion.vie().pages > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(b.diffusion.vie().pages, 0u);
  // Stays true once a page has come, which is what separates "everyone left" from "nobody has come
  // yet".
  EXPECT_TRUE(b.diffusion.vie().deja_venue);
}

TEST(PageNavigateur, PassationDonneUneNouvelleEntree) {
  Banc b;
  test::DossierTemporaire dossier;
  Passation p{b.port(), b.jeton_passation};
  ASSERT_TRUE(ecrire_passation(dossier.chemin(), p));
  // Read back from disk, as a second start would do.
  auto lue = lire_passation(dossier.chemin());
  ASSERT_TRUE(lue);
  EXPECT_EQ(lue->port, p.port);
  EXPECT_EQ(lue->jeton, p.jeton);
#ifndef _WIN32
  // Readable by its owner only, since the token in the file is enough to obtain an entry.
  EXPECT_EQ(std::filesystem::status(dossier.chemin() / nom_fichier_passation).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
  // The running program answers with a fresh address, and the request below shows that it works
  // like any other entry.
  auto adresse = demander_entree(*lue);
  ASSERT_TRUE(adresse);
  auto r = b.client().Get(adresse->substr(b.origine().size()).c_str());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 303);
  EXPECT_TRUE(r->has_header("Set-Cookie"));

  // A token that is not the running program's gets nothing; nor does a program that is gone.
  EXPECT_FALSE(demander_entree({b.port(), secret_aleatoire()}));
  // A later program's token is not taken out by an earlier one.
  oublier_jeton(dossier.chemin(), {p.port, secret_aleatoire()});
  // Same port but a different token: the file is left as it was, so a program that ends late
  // cannot erase its successor's handover.
  EXPECT_EQ(lire_passation(dossier.chemin())->jeton, p.jeton);
  // Its own is, and the port stays for the next start.
  oublier_jeton(dossier.chemin(), p);
  auto apres = lire_passation(dossier.chemin());
  ASSERT_TRUE(apres);
  EXPECT_EQ(apres->port, p.port);
  EXPECT_EQ(apres->jeton, "");
  // An empty token asks for nothing, even though the port still answers.
  EXPECT_FALSE(demander_entree(*apres));
  b.page->fermer();
  // Correct token, but nobody is listening any more: no address, and no exception either.
  EXPECT_FALSE(demander_entree(p));
}

TEST(PageNavigateur, PassationIllisibleIgnoree) {
  test::DossierTemporaire dossier;
  // Every text here must give no handover at all: nothing, broken JSON, a list, then ports that
  // are zero, above 65535, written as a string or missing.
  for (const char* texte : {"", "{", "[]", R"({"port":0,"jeton":"aa"})", R"({"port":70000,"jeton":"aa"})",
                            R"({"port":"80","jeton":"aa"})", R"({"jeton":"aa"})"}) {
    // Truncates the file and closes it at the end of the statement, so the read below sees this
    // text and nothing from the previous turn.
    std::ofstream(dossier.chemin() / nom_fichier_passation) << texte;
    EXPECT_FALSE(lire_passation(dossier.chemin())) << texte;
  }
  // A port without a usable token: the port for the next start, no handover.
  std::ofstream(dossier.chemin() / nom_fichier_passation) << R"({"port":8080,"jeton":"court"})";
  auto lue = lire_passation(dossier.chemin());
  ASSERT_TRUE(lue);
  EXPECT_EQ(lue->port, 8080);
  // The token is dropped because it does not have the expected form, but a valid port is still
  // worth keeping.
  EXPECT_EQ(lue->jeton, "");
}

TEST(PageNavigateur, LePortDuDebutPrecedentSIlEstLibre) {
  Banc premier;
  const auto port = premier.port();
  // Frees the port while premier itself stays alive until the end of the test.
  premier.page->fermer();
  auto p = std::make_unique<test::PlateformeTest>();
  Diffusion d;
  // This program's events go nowhere; only the server's port matters here.
  auto programme = Programme::creer(std::move(p), config_deploiement(), [](const auto&, const auto&) {});
  ASSERT_TRUE(programme);
  // The last argument is the wish for a port, not a demand: the call has to succeed even if it
  // cannot be met.
  auto meme = ServeurPage::ouvrir(**programme, d, {}, port);
  ASSERT_TRUE(meme);
  EXPECT_EQ((*meme)->port(), port);
  // Taken now: another free one.
  auto autre = ServeurPage::ouvrir(**programme, d, {}, port);
  ASSERT_TRUE(autre);
  // The first server still holds the port, so this one falls back to a port the system picked.
  EXPECT_NE((*autre)->port(), port);
  EXPECT_NE((*autre)->port(), 0);
}

TEST(Acces, ValeurDuCookie) {
  struct Cas {
    std::string_view entete;
    std::optional<std::string_view> attendu;
  };
  // The name must match whole, so xvxg and vxgx are not vxg, and blanks around the name and value
  // are dropped. An empty value after the equals sign is a present cookie, unlike a header without
  // one, which gives nullopt.
  for (const auto& c : std::vector<Cas>{
           {"vxg=abc", "abc"},
           {"a=1; vxg=abc; b=2", "abc"},
           {"a=1;vxg=abc", "abc"},
           {"  vxg = abc ", "abc"},
           {"xvxg=abc", std::nullopt},
           {"vxgx=abc", std::nullopt},
           {"vxg", std::nullopt},
           {"", std::nullopt},
           {"vxg=", ""},
       })
    EXPECT_EQ(valeur_cookie(c.entete, "vxg"), c.attendu) << c.entete;
}

TEST(Acces, SecretsAleatoires) {
  auto a = secret_aleatoire(), b = secret_aleatoire();
  // 64 hex digits, the length the cookie test relies on when it cuts out the value.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

TEST(Vie, QuandLeProgrammeFinit) {
  using std::chrono::steady_clock;
  // One fixed instant for all rows: doit_finir receives the current time as an argument, so hours
  // can be tried without waiting.
  const auto t0 = steady_clock::now();
  // 5 s after the last page has left, or 300 s without any page. The rows at 4 s and 5 s show that
  // reaching the delay exactly is enough to end.
  const RegleVie regle{5000ms, 300000ms};
  struct Cas {
    const char* nom;
    // In order: pages present, whether one has ever come, the start, and the last departure. The
    // row with a page present never ends, even after an hour.
    EtatVie etat;
    steady_clock::duration apres;
    bool finit;
  };
  for (const auto& c : std::vector<Cas>{
           {"aucune page encore, au début", {0, false, t0, {}}, 1s, false},
           {"aucune page en cinq minutes", {0, false, t0, {}}, 300s, true},
           {"une page là", {1, true, t0, {}}, 3600s, false},
           {"la dernière partie depuis 4 s", {0, true, t0, t0}, 4s, false},
           {"la dernière partie depuis 5 s", {0, true, t0, t0}, 5s, true},
       })
    EXPECT_EQ(doit_finir(c.etat, t0 + c.apres, regle), c.finit) << c.nom;
}

TEST(Vie, LaDiffusionFinitApresLeDepart) {
  // A short delay of 50 ms after a departure, and a long one of 10 s when no page comes, so the
  // test can tell which of them applied.
  Diffusion d({50ms, 10s});
  auto a = d.abonner();
  // Declared after d, so on leaving the test this future waits for its thread before the diffusion
  // is destroyed.
  auto fin = std::async(std::launch::async, [&] { d.attendre_fin(); });
  // 200 ms is four times the departure delay: only the presence of a page can be holding the end
  // back.
  EXPECT_EQ(fin.wait_for(200ms), std::future_status::timeout) << "a page is there";
  d.desabonner(a);
  // Within 5 s, so before the 10 s of the other rule: it is the departure that ended the wait.
  EXPECT_EQ(fin.wait_for(5s), std::future_status::ready);
}

TEST(Vie, UnePageLenteNeGardePasToutEnMemoire) {
  Diffusion d;
  auto a = d.abonner();
  // The subscriber reads nothing during these 10000 sends, like a page whose connection is stuck.
  // The sender must neither wait for it nor keep everything.
  for (int i = 0; i < 10000; ++i) d.envoyer(bloc_evenement("relais", std::to_string(i)));
  // A zero delay takes what is queued at once, without waiting for more.
  auto blocs = a->attendre(0ms);
  // The closing brace limits the match to the value 0 itself. The first event must be gone and the
  // last one, 9999, still there: when the queue is full, the oldest goes.
  EXPECT_EQ(blocs.find("\"donnees\":0}"), std::string::npos) << "the oldest went";
  EXPECT_NE(blocs.find("\"donnees\":9999}"), std::string::npos);
}

}  // namespace
}  // namespace vxg::shell

#ifndef _WIN32
namespace vxg::shell {
namespace {

// The app window: Chromium from PATH with the page as an app and a profile of its own; without one,
// the default handler.
TEST(FenetreNavigateur, ChromiumDuPathSinonLeNavigateurParDefaut) {
  test::DossierTemporaire dossier;
  const auto bin = dossier.chemin() / "bin";
  std::filesystem::create_directories(bin);
  const auto trace = dossier.chemin() / "arguments.txt";
  {
    // A script that plays the browser and writes its arguments one per line. It writes to a
    // temporary name and renames it at the end, so as soon as the final file exists it is
    // complete. The enclosing block closes the stream before the script is made executable and
    // started.
    std::ofstream s(bin / "chromium");
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << trace.string() << ".tmp' && mv '"
      << trace.string() << ".tmp' '" << trace.string() << "'\n";
  }
  std::filesystem::permissions(bin / "chromium", std::filesystem::perms::owner_all);
  const char* ancien = std::getenv("PATH");
  // Copied, because the pointer from getenv may no longer be valid once setenv has changed the
  // variable.
  const std::string chemin_avant = ancien != nullptr ? ancien : "";

  test::PlateformeTest plateforme;
  const std::string adresse = "http://127.0.0.1:4000/_vxg/entree/" + secret_aleatoire();
  const auto profil = dossier.chemin() / "profil navigateur";
  // The test's folder comes first so its chromium wins over an installed one. The rest of PATH
  // stays, since the script needs it to find mv.
  setenv("PATH", (bin.string() + ":" + chemin_avant).c_str(), 1);
  auto ouvert = ouvrir_fenetre_navigateur(plateforme, adresse, profil);
  // Put back before the assertion: a fatal failure leaves the function, and the later tests would
  // run with the changed PATH.
  setenv("PATH", chemin_avant.c_str(), 1);
  ASSERT_TRUE(ouvert) << ouvert.error();
  // The browser is started without being waited for, so its trace is awaited for up to 5 s.
  for (int i = 0; i < 500 && !std::filesystem::exists(trace); ++i) std::this_thread::sleep_for(10ms);
  std::ifstream lu(trace);
  std::vector<std::string> arguments;
  for (std::string l; std::getline(lu, l);) arguments.push_back(l);
  // The exact list, in order. The profile's path contains a space and still arrives as a single
  // argument.
  EXPECT_EQ(arguments, (std::vector<std::string>{"--app=" + adresse, "--user-data-dir=" + profil.string(), "--no-first-run",
                                                 "--no-default-browser-check"}));
  EXPECT_TRUE(plateforme.ouverts.empty());

  // No such browser anywhere on PATH: the default handler gets the address.
  setenv("PATH", (dossier.chemin() / "vide").c_str(), 1);
  // PATH now names a folder that does not exist, so no browser can be found and the address goes
  // to the platform.
  auto defaut = ouvrir_fenetre_navigateur(plateforme, adresse, profil);
  setenv("PATH", chemin_avant.c_str(), 1);
  ASSERT_TRUE(defaut);
  // A single entry, the same address unchanged: this window uses the entry that the first one
  // would have used.
  EXPECT_EQ(plateforme.ouverts, std::vector<std::string>{adresse});
}

}  // namespace
}  // namespace vxg::shell
#endif

#ifdef _WIN32
#include <windows.h>

namespace vxg::shell {
namespace {

// Edge is found where the system registers it (App Paths); here a stand-in takes its place.
TEST(FenetreNavigateur, EdgeCommeLeSystemeLEnregistre) {
  test::DossierTemporaire dossier;
  const auto trace = dossier.chemin() / "ligne.txt";
  // Absolute, because the registered path is used whatever the current folder is.
  const std::wstring faux = std::filesystem::absolute(VXG_FAUX_NAVIGATEUR).native();
  const wchar_t* cle = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
  // The null name sets the key's default value, where App Paths keeps the program's path. The size
  // is in bytes and includes the final zero.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, cle, nullptr, REG_SZ, faux.c_str(),
                            static_cast<DWORD>((faux.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  // Tells the started program where to write its command line; a child process inherits the
  // variable.
  SetEnvironmentVariableW(L"VXG_TRACE_NAVIGATEUR", trace.c_str());
  test::PlateformeTest plateforme;
  const std::string adresse = "http://127.0.0.1:4000/_vxg/entree/" + secret_aleatoire();
  const auto profil = dossier.chemin() / "navigateur";
  auto ouvert = ouvrir_fenetre_navigateur(plateforme, adresse, profil);
  // Removed before the assertion, so a failure does not leave the user's registry pointing at the
  // test's program. It also prepares the second half, where no registration may be found.
  RegDeleteTreeW(HKEY_CURRENT_USER, cle);
  ASSERT_TRUE(ouvert) << ouvert.error();
  // Up to 10 s for the started process to write its trace.
  for (int i = 0; i < 1000 && !std::filesystem::exists(trace); ++i) std::this_thread::sleep_for(10ms);
  std::ifstream lu(trace, std::ios::binary);
  std::string ligne((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  // Windows passes one raw line rather than a list, so the quotes are part of what is checked;
  // they hold an argument together when its value contains spaces.
  EXPECT_NE(ligne.find(" --app=\"" + adresse + "\""), std::string::npos) << ligne;
  EXPECT_NE(ligne.find(" --user-data-dir=\"" + profil.string() + "\""), std::string::npos) << ligne;
  EXPECT_TRUE(plateforme.ouverts.empty()) << "the default handler was not asked";

  // Without the registration, the default handler opens the address.
  auto defaut = ouvrir_fenetre_navigateur(plateforme, adresse, profil);
  ASSERT_TRUE(defaut);
  EXPECT_EQ(plateforme.ouverts, std::vector<std::string>{adresse});
}

}  // namespace
}  // namespace vxg::shell
#endif

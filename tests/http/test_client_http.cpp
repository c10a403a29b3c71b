#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "banc.hpp"
#include "http/client_http.hpp"

namespace vxg::test {
namespace {

// Hands out the shared client when the CA is the deployment's. Only the CA is compared: any other
// field changed in c has no effect on that path, so a test that varies one must call
// creer_client_http itself.
std::shared_ptr<ClientHttp> client(const Config& c) {
  if (c.certificat_ca == ca_pem()) return client_commun();
  auto r = creer_client_http(c);
  EXPECT_TRUE(r.has_value()) << r.error();
  return *r;
}

// A certificate for 127.0.0.1 that no authority signed.
bool creer_certificat_autosigne(const std::filesystem::path& pem, const std::filesystem::path& cle) {
  // The address stands in subjectAltName so that the name matches and the missing signature is the
  // one ground left for refusal. Without -nodes the key would be encrypted and openssl would ask
  // for a passphrase.
  const std::string commande = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                               "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                               cle.string() + " -out " + pem.string() + " 2>/dev/null";
  // Zero means that the shell found openssl and that it succeeded; the callers assert it, since
  // without the files the server would have no certificate to show.
  return std::system(commande.c_str()) == 0;
}

TEST(ClientHttp, ObtientSurTlsAvecLeCertificatDuDeploiement) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Essai", "Valeur");
    res.set_content("bonjour", "text/plain");
  });
  auto c = client(config_pour(s.origine()));
  auto r = c->obtenir(s.origine() + "/a");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->first.status, 200);
  EXPECT_EQ(r->second, "bonjour");
  // Names are stored in lower case, as the loop below checks, and looked up in either case, so
  // callers need not know how the server spelled them.
  EXPECT_EQ(r->first.entete("x-essai"), "Valeur");
  EXPECT_EQ(r->first.entete("X-ESSAI"), "Valeur");
  // The announced length: "bonjour" is 7 bytes.
  EXPECT_EQ(r->first.taille(), 7u);
  for (const auto& [nom, _] : r->first.entetes)
    for (char ch : nom) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << nom;
  // A plain GET carries no header of ours.
  auto vues = s.requetes();
  ASSERT_EQ(vues.size(), 1u);
  EXPECT_FALSE(vues[0].entetes.count("User-Agent"));
  EXPECT_FALSE(vues[0].entetes.count("Content-Type"));
}

TEST(ClientHttp, SansLeCertificatDuDeploiementLeServeurNestPasCru) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  Config sans_ca = config_pour(s.origine());
  // An empty CA no longer equals ca_pem(), so client() builds a separate client here; the shared
  // one already accepts this server and would prove nothing.
  sans_ca.certificat_ca.clear();
  auto r = client(sans_ca)->obtenir(s.origine() + "/");
  EXPECT_FALSE(r);
  // The handshake fails before any HTTP is sent, so the server has no request to record.
  EXPECT_TRUE(s.requetes().empty());
}

TEST(ClientHttp, UnCertificatQueRienNeSigneEstRefuse) {
  // The deployment's CA is added to the system's, never in place of verification.
  DossierTemporaire d;
  const auto pem = d.chemin() / "autre.pem", cle = d.chemin() / "autre.key";
  ASSERT_TRUE(creer_certificat_autosigne(pem, cle));
  // The server shows the self-signed certificate while the client still carries the deployment's
  // CA: having an extra authority must not make it accept the rest.
  ServeurTest s(pem, cle);
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  auto r = client(config_pour(s.origine()))->obtenir(s.origine() + "/");
  EXPECT_FALSE(r);
  EXPECT_TRUE(s.requetes().empty());
}

TEST(ClientHttp, UnCertificatIllisibleEmpecheLaConstruction) {
  // Nothing ever connects to port 1: the unreadable PEM has to be reported when the client is
  // built, not at the first request.
  Config c = config_pour("https://127.0.0.1:1");
  c.certificat_ca = "pas un certificat";
  EXPECT_FALSE(creer_client_http(c));
}

TEST(ClientHttp, SuitLesRedirectionsEtGardeLaDerniereReponse) {
  ServeurTest s;
  s.repondre([](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/depart") {
      res.set_header("X-Premiere", "oui");
      res.set_redirect("/arrivee", 302);
    } else {
      res.set_content("fin", "text/plain");
    }
  });
  // Two responses arrive, the 302 from /depart and the 200 from /arrivee. Status, headers and
  // final address must all come from the second; X-Premiere would show up if headers piled up
  // across hops.
  auto r = client(config_pour(s.origine()))->obtenir(s.origine() + "/depart");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->first.status, 200);
  EXPECT_EQ(r->first.url_finale, s.origine() + "/arrivee");
  EXPECT_FALSE(r->first.entete("x-premiere"));
  EXPECT_EQ(r->second, "fin");
}

TEST(ClientHttp, UneBoucleDeRedirectionsEchoue) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_redirect("/encore", 302); });
  auto r = client(config_pour(s.origine()))->obtenir(s.origine() + "/encore");
  EXPECT_FALSE(r);
  // The first request plus redirections_max followed ones reach the server; the redirect after
  // those is refused without another request.
  EXPECT_EQ(s.requetes().size(), static_cast<std::size_t>(redirections_max + 1));
}

TEST(ClientHttp, UneRedirectionNeQuittePasTls) {
  // The posted body (with a session token) must never be repeated over plain HTTP.
  httplib::Server clair;
  // Atomic because the handler runs on the server's threads while the test reads it from its own.
  std::atomic<int> recues{0};
  clair.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++recues;
    res.set_content("{}", "application/json");
  });
  // Binding before the thread starts makes the port known here, in time for the redirect below to
  // name it.
  int port_clair = clair.bind_to_any_port("127.0.0.1");
  std::thread fil([&] { clair.listen_after_bind(); });
  while (!clair.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ServeurTest s;
  s.repondre([&](const httplib::Request&, httplib::Response& res) {
    // 307 asks for the same method and body again, so a client that followed it would send the
    // token in clear. A 302 could turn into a GET without a body and hide the mistake.
    res.set_redirect("http://127.0.0.1:" + std::to_string(port_clair) + "/vol", 307);
  });
  auto r = client(config_pour(s.origine()))->poster(s.origine() + "/api/x", "{\"token\":\"secret\"}", {});
  // The thread must be joined before `fil` is destroyed, or std::terminate ends the whole test
  // program; the join also makes the count below final.
  clair.stop();
  fil.join();
  EXPECT_FALSE(r);
  EXPECT_EQ(recues.load(), 0);
}

// A POST follows a redirect only within its own origin: the body, which carries the session token,
// never reaches another server, even one on https.
TEST(ClientHttp, UnPostNeSuitQueLesRedirectionsDeSonOrigine) {
  // Declared before `s`, whose handler refers to it, so it is destroyed after it. It is a TLS
  // server like `s` and differs by its port, which is enough to make another origin.
  ServeurTest autre;
  autre.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  ServeurTest s;
  // 307 and 308 keep method and body, 303 turns the POST into a GET without body. The last branch
  // echoes what arrived, so the response text tells which of the two happened.
  s.repondre([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/api/ailleurs") res.set_redirect(autre.origine() + "/api/vol", 307);
    else if (req.path == "/api/ici") res.set_redirect("/api/arrivee", 308);
    else if (req.path == "/api/voir") res.set_redirect(s.origine() + "/api/arrivee", 303);
    else res.set_content(req.method + " " + req.body, "text/plain");
  });
  auto c = client(config_pour(s.origine()));
  const std::string corps = R"({"token":"secret"})";

  auto ailleurs = c->poster(s.origine() + "/api/ailleurs", corps, {"Content-Type: application/json"});
  EXPECT_FALSE(ailleurs);
  EXPECT_TRUE(autre.requetes().empty());

  auto ici = c->poster(s.origine() + "/api/ici", corps, {"Content-Type: application/json"});
  ASSERT_TRUE(ici) << ici.error();
  EXPECT_EQ(ici->first.status, 200);
  EXPECT_EQ(ici->second, "POST " + corps);

  auto voir = c->poster(s.origine() + "/api/voir", corps, {"Content-Type: application/json"});
  ASSERT_TRUE(voir) << voir.error();
  // Method, space and an empty body: the 303 was followed and the token was not sent along.
  EXPECT_EQ(voir->second, "GET ");
}

TEST(ClientHttp, UnCorpsGardeEnMemoireABorne) {
  ServeurTest s;
  s.repondre([](const httplib::Request& req, httplib::Response& res) {
    // The bound is inclusive: a body of exactly taille_max_corps_garde bytes passes and one byte
    // more fails.
    const std::size_t n = req.path == "/trop" ? taille_max_corps_garde + 1 : taille_max_corps_garde;
    res.set_content(std::string(n, 'x'), "application/json");
  });
  auto c = client(config_pour(s.origine()));
  auto juste = c->obtenir(s.origine() + "/juste");
  ASSERT_TRUE(juste) << juste.error();
  EXPECT_EQ(juste->second.size(), taille_max_corps_garde);
  auto trop = c->obtenir(s.origine() + "/trop");
  ASSERT_FALSE(trop);
  EXPECT_EQ(trop.error(), "réponse du serveur trop grande (plus de 8 Mio)");
  // The same bound holds for the response to a POST.
  auto poste = c->poster(s.origine() + "/trop", "{}", {});
  EXPECT_FALSE(poste);
}

TEST(ClientHttp, ConnexionRefuseeDonneUneErreur) {
  // The request goes to port_ferme(), where nothing listens; the port 1 of the configuration is
  // not the one contacted.
  auto r = client(config_pour("https://127.0.0.1:1"))->obtenir("https://127.0.0.1:" + std::to_string(port_ferme()) + "/");
  ASSERT_FALSE(r);
  EXPECT_FALSE(r.error().empty());
}

// A file that cannot be opened reads as an empty string, which then fails the comparison with the
// certificate.
std::string lire_fichier(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Line breaks may differ between two PEM texts of one certificate, so both sides are compared
// without them. The spaces inside the BEGIN and END lines go too, on both sides alike.
std::string sans_blancs(std::string s) {
  std::erase_if(s, [](char c) { return c == '\n' || c == '\r' || c == ' '; });
  return s;
}

TEST(ClientHttp, CertificatDuServeurVerifieEtIdentiqueAuSien) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  auto c = client(config_pour(s.origine()));
  // Asked twice: the second comes after a request has left a live connection and a TLS session.
  for (int i = 0; i < 2; ++i) {
    // A resumed TLS session does not send the certificate again, so the second round checks that
    // it is still obtained once the GET below has left a session behind.
    auto pem = c->certificat_serveur(s.origine());
    ASSERT_TRUE(pem) << pem.error();
    EXPECT_TRUE(pem->starts_with("-----BEGIN CERTIFICATE-----")) << *pem;
    EXPECT_EQ(sans_blancs(*pem), sans_blancs(lire_fichier(dossier_deploiement() / "serveur.pem")));
    ASSERT_TRUE(c->obtenir(s.origine() + "/"));
  }
  EXPECT_EQ(s.requetes().size(), 2u);  // the handshakes sent no request
}

TEST(ClientHttp, CertificatDuServeurRefuseQuandLeClientNeLeCroitPas) {
  DossierTemporaire d;
  const auto pem = d.chemin() / "autre.pem", cle = d.chemin() / "autre.key";
  ASSERT_TRUE(creer_certificat_autosigne(pem, cle));
  ServeurTest s(pem, cle);
  auto c = client(config_pour(s.origine()));
  // Three ways to fail: a certificate the client does not accept, a port where nobody answers, and
  // an http address, which has no certificate to give. Each must end in an error with a text.
  const std::string origines[] = {s.origine(), "https://127.0.0.1:" + std::to_string(port_ferme()),
                                  "http://127.0.0.1:" + std::to_string(s.port())};
  for (const auto& origine : origines) {
    auto r = c->certificat_serveur(origine);
    ASSERT_FALSE(r) << origine;
    EXPECT_FALSE(r.error().empty());
  }
}

TEST(ClientHttp, ReutiliseLaConnexionEntreDeuxAppels) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  auto c = client(config_pour(s.origine()));
  ASSERT_TRUE(c->obtenir(s.origine() + "/1"));
  ASSERT_TRUE(c->poster(s.origine() + "/2", "{}", {"Content-Type: application/json"}));
  auto vues = s.requetes();
  ASSERT_EQ(vues.size(), 2u);
  // The same client-side port on both requests means one TCP connection; a second connection open
  // beside the first would have its own port.
  EXPECT_EQ(vues[0].port_distant, vues[1].port_distant);
}

TEST(ClientHttp, AppelsSimultanesDepuisPlusieursFils) {
  ServeurTest s;
  s.repondre([](const httplib::Request& req, httplib::Response& res) { res.set_content(req.path, "text/plain"); });
  auto c = client(config_pour(s.origine()));
  std::atomic<int> justes{0};
  std::vector<std::thread> fils;
  for (int f = 0; f < 6; ++f)
    fils.emplace_back([&, f] {
      for (int i = 0; i < 8; ++i) {
        // The path is unique, such as "2-5" for thread 2 and call 5, and the server echoes it, so
        // a response delivered to the wrong call is noticed.
        const std::string chemin = "/" + std::to_string(f) + "-" + std::to_string(i);
        auto r = c->obtenir(s.origine() + chemin);
        if (r && r->second == chemin) ++justes;
      }
    });
  for (auto& t : fils) t.join();
  // 6 threads times 8 calls; a failed call or a swapped body leaves the count short.
  EXPECT_EQ(justes.load(), 48);
}

TEST(ClientHttp, TelechargeParMorceauxApresLesEntetes) {
  // Large enough to arrive in several pieces, as the check on `morceaux` requires.
  const std::string contenu(300000, 'z');
  ServeurTest s;
  s.repondre([&](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Disposition", "attachment; filename=\"a.zip\"");
    res.set_content(contenu, "application/zip");
  });
  auto c = client(config_pour(s.origine()));
  int annonces = 0;
  std::size_t recus = 0, morceaux = 0;
  bool morceau_avant_entetes = false;
  // The first callback gets the headers, once and before any data; the second gets the body piece
  // by piece. Returning true from either lets the transfer go on.
  auto r = c->telecharger(
      s.origine() + "/a.zip",
      [&](const ReponseHttp& e) {
        ++annonces;
        EXPECT_EQ(e.status, 200);
        EXPECT_EQ(e.taille(), contenu.size());
        EXPECT_EQ(e.entete("content-disposition"), "attachment; filename=\"a.zip\"");
        return true;
      },
      [&](std::string_view m) {
        // Noted in a flag and checked after the call, so that a wrong order shows even if the
        // headers are announced later.
        if (annonces == 0) morceau_avant_entetes = true;
        recus += m.size();
        ++morceaux;
        return true;
      });
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(annonces, 1);
  EXPECT_FALSE(morceau_avant_entetes);
  EXPECT_EQ(recus, contenu.size());
  EXPECT_GT(morceaux, 1u);
}

TEST(ClientHttp, TelechargementInterrompuParLAppelant) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(200000, 'a'), "application/zip"); });
  auto c = client(config_pour(s.origine()));
  int morceaux = 0;
  // The first piece gives 1 < 2 and goes on, the second gives 2 < 2 and stops. The count of 2
  // proves that no piece is delivered after the refusal.
  auto r = c->telecharger(s.origine() + "/a", [](const ReponseHttp&) { return true; },
                          [&](std::string_view) { return ++morceaux < 2; });
  EXPECT_FALSE(r);
  EXPECT_EQ(morceaux, 2);

  int apres_refus = 0;
  // Refusing at the headers must keep the body callback from running at all; a single call would
  // raise apres_refus above 0.
  auto refuse = c->telecharger(s.origine() + "/a", [](const ReponseHttp&) { return false; },
                               [&](std::string_view) { return ++apres_refus > 0; });
  EXPECT_FALSE(refuse);
  EXPECT_EQ(apres_refus, 0);
  // The pooled handle still works after an aborted transfer.
  EXPECT_TRUE(c->obtenir(s.origine() + "/a"));
}

TEST(ClientHttp, CorpsVideAnnonceQuandMemeLesEntetes) {
  ServeurTest s;
  // No content is set, so there is no piece of body whose arrival could trigger the announcement
  // of the headers.
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  int annonces = 0;
  auto r = client(config_pour(s.origine()))->telecharger(
      s.origine() + "/rien", [&](const ReponseHttp& e) { ++annonces; return e.status == 404; },
      [](std::string_view) { return true; });
  // A 404 is a completed transfer and not an error: the caller has to look at the status.
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(annonces, 1);
  EXPECT_EQ(r->status, 404);
}

TEST(ClientHttp, UneExceptionDansUnRappelDevientUneErreur) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("abc", "text/plain"); });
  // The exception does not come out of telecharger; its what() text becomes the error of the
  // result.
  auto r = client(config_pour(s.origine()))->telecharger(
      s.origine() + "/", [](const ReponseHttp&) -> bool { throw std::runtime_error("disque plein"); },
      [](std::string_view) { return true; });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "disque plein");
}

}  // namespace
}  // namespace vxg::test

namespace vxg::test {
namespace {

// The standard proxy variables apply: a request to the service goes through the proxy they name.
TEST(ClientHttp, VariablesDeProxyRespectees) {
  httplib::Server proxy;
  std::mutex mutex;
  std::vector<std::string> vues;
  // Runs ahead of routing, so it also sees CONNECT, for which no route is declared. The 403
  // refuses the tunnel, which makes the first request fail after it has been recorded.
  proxy.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard garde(mutex);
    vues.push_back(req.method + " " + req.target);
    res.status = 403;
    return httplib::Server::HandlerResponse::Handled;
  });
  int port = proxy.bind_to_any_port("127.0.0.1");
  std::thread fil([&] { proxy.listen_after_bind(); });
  while (!proxy.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  // Connections left by earlier tests were opened under other proxy settings; closing them makes
  // the calls below open their own.
  client_commun()->fermer_connexions();
  // Copies the text, since the pointer from getenv may stop being valid once setenv or unsetenv
  // changes the variable.
  auto avant = [](const char* nom) { const char* v = std::getenv(nom); return v ? std::optional<std::string>(v) : std::nullopt; };
  const auto https_proxy = avant("https_proxy"), no_proxy = avant("no_proxy");
  // A variable that was absent is removed again and not set to an empty text, which is a different
  // state.
  auto remettre = [](const char* nom, const std::optional<std::string>& v) {
    if (v) ::setenv(nom, v->c_str(), 1);
    else ::unsetenv(nom);
  };
  ::unsetenv("no_proxy");
  ::setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
  auto par_proxy = client_commun()->obtenir(s.origine() + "/a");
  ::setenv("no_proxy", "127.0.0.1", 1);
  // no_proxy now names the server's host, so this call goes straight to it although https_proxy is
  // still set.
  auto sans_proxy = client_commun()->obtenir(s.origine() + "/b");
  // Restored before the first assertion: a failing ASSERT leaves the test at once, and later tests
  // would inherit a proxy that no longer runs.
  remettre("https_proxy", https_proxy);
  remettre("no_proxy", no_proxy);
  client_commun()->fermer_connexions();
  proxy.stop();
  fil.join();

  EXPECT_FALSE(par_proxy);
  // A single entry: /a went to the proxy and /b did not. The proxy thread has been joined, so
  // reading without the mutex is sound.
  ASSERT_EQ(vues.size(), 1u);
  // The proxy is told host and port but not /a, which would have travelled inside the tunnel.
  EXPECT_EQ(vues[0], "CONNECT 127.0.0.1:" + std::to_string(s.port()));
  ASSERT_TRUE(sans_proxy) << sans_proxy.error();
  // This one request is /b, as the refused tunnel let nothing through for /a.
  EXPECT_EQ(s.requetes().size(), 1u);
}

}  // namespace
}  // namespace vxg::test

/*
 * Builds the fixtures the service tests run against: temporary folders, a fake platform, an HTTPS
 * server that records requests, and a demo service running in-process. They all use one shared
 * HTTP client, whose idle connections must be closed before a server or a demo is stopped.
 * ServeurTest handles requests on server threads while the test reads from its own, so its handler
 * and its records are guarded by a mutex. A fixture that cannot be set up throws
 * std::runtime_error, so the test fails at once instead of on a misleading assertion.
 */
#include "banc.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "config_deploiement.hpp"
#include "etat/dossiers.hpp"
#include "relais/etat_relais.hpp"

namespace vxg::test {

// The process id keeps parallel test programs apart and the counter keeps folders of one process
// apart: process 4242 gets vxg-service-4242-0, then vxg-service-4242-1.
DossierTemporaire::DossierTemporaire() {
  static std::atomic<int> compteur{0};
  chemin_ = std::filesystem::temp_directory_path() /
            ("vxg-service-" + std::to_string(::getpid()) + "-" + std::to_string(compteur++));
  // Process ids are reused, so a folder left by a killed run could otherwise bring its old state
  // into this test.
  std::filesystem::remove_all(chemin_);
  std::filesystem::create_directories(chemin_);
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code ignore;
  // The error_code overload does not throw on a failed removal, which in a destructor would end
  // the program.
  std::filesystem::remove_all(chemin_, ignore);
}

std::expected<void, std::string> PlateformeTest::ouvrir_adresse(const std::string& adresse) {
  std::lock_guard garde(mutex_);
  // A refused address is not recorded, so adresses_ouvertes() lists only the openings that
  // succeeded.
  if (!refus_.empty()) return std::unexpected(refus_);
  ouvertes_.push_back(adresse);
  return {};
}

std::vector<std::string> PlateformeTest::adresses_ouvertes() const {
  std::lock_guard garde(mutex_);
  return ouvertes_;
}

void PlateformeTest::refuser_ouverture(std::string texte) {
  std::lock_guard garde(mutex_);
  refus_ = std::move(texte);
}

std::filesystem::path dossier_deploiement() { return std::string(deploiement::dossier_deploiement_local); }

// A file that cannot be opened gives an empty string here, not an error.
std::string ca_pem() {
  std::ifstream f(dossier_deploiement() / "ca.pem", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Config config_pour(const std::string& origine) {
  Config c;
  c.origine_service = origine;
  // The final slash is part of the prefix: it keeps an address such as origin + "/connexionX/p"
  // from matching.
  c.prefixe_connexion = origine + "/connexion/";
  c.certificat_ca = ca_pem();
  return c;
}

// Binding to port 0 makes the system pick a free port, which getsockname reads back. The socket
// never listens, so once it is closed a connection to that port is refused.
std::uint16_t port_ferme() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0)
    throw std::runtime_error("port");
  ::close(s);
  return ntohs(a.sin_port);
}

std::shared_ptr<ClientHttp> client_commun() {
  static const std::shared_ptr<ClientHttp> client = [] {
    auto c = creer_client_http(config_pour("https://127.0.0.1"));
    if (!c) throw std::runtime_error(c.error());
    return *c;
  }();
  return client;
}

// Members are built in declaration order: the folder must exist before the platform takes its
// path, and the platform before the application refers to it.
Banc::Banc(const std::string& origine)
    : plateforme(dossier.chemin()), app{plateforme, config_pour(origine), {}},
      p{client_commun(), std::make_shared<EtatRelais>()} {}

std::filesystem::path Banc::fichier_session() const {
  return dossier.chemin() / identifiant_application / "session.json";
}

ServeurTest::ServeurTest() : ServeurTest(dossier_deploiement() / "serveur.pem", dossier_deploiement() / "serveur.key") {}

ServeurTest::ServeurTest(const std::filesystem::path& certificat, const std::filesystem::path& cle)
    : serveur_(certificat.c_str(), cle.c_str()) {
  if (!serveur_.is_valid()) throw std::runtime_error("certificat de test illisible");
  auto traiter = [this](const httplib::Request& req, httplib::Response& res) {
    std::function<void(const httplib::Request&, httplib::Response&)> f;
    {
      std::lock_guard garde(mutex_);
      requetes_.push_back({req.method, req.target, req.body, req.headers, req.remote_port});
      // The handler is copied under the lock but called outside it, so it may itself call
      // requetes() without deadlock. Recording comes before the answer: a client that has its
      // response will find its request in the list.
      f = repondre_;
    }
    if (f) f(req, res);
    else res.status = 404;
  };
  serveur_.set_tcp_nodelay(true);
  serveur_.Get(".*", traiter);
  serveur_.Post(".*", traiter);
  // Binding happens on this thread, so the port is known before the constructor returns and a
  // failure can be thrown to the test.
  int port = serveur_.bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("bind");
  port_ = static_cast<std::uint16_t>(port);
  fil_ = std::thread([this] { serveur_.listen_after_bind(); });
  // A stop() before the accept loop runs would be lost.
  while (!serveur_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ServeurTest::~ServeurTest() { arreter(); }

void ServeurTest::arreter() {
  // After the first stop the thread is no longer joinable, so a test may stop the server early and
  // the destructor's second call does nothing.
  if (!fil_.joinable()) return;
  // The server's stop waits for idle keep-alive connections: the shared client lets go of its own.
  client_commun()->fermer_connexions();
  serveur_.stop();
  fil_.join();
}

void ServeurTest::repondre(std::function<void(const httplib::Request&, httplib::Response&)> f) {
  std::lock_guard garde(mutex_);
  repondre_ = std::move(f);
}

std::vector<RequeteRecue> ServeurTest::requetes() const {
  std::lock_guard garde(mutex_);
  return requetes_;
}

Demo::Demo(const std::function<void(demo::Reglages&)>& regler) {
  reglages.donnees = donnees.chemin();
  reglages.certificat = dossier_deploiement() / "serveur.pem";
  reglages.cle = dossier_deploiement() / "serveur.key";
  // Runs after the defaults and before the service exists, so a test can override any setting.
  if (regler) regler(reglages);
  redemarrer();
}

Demo::~Demo() {
  client_commun()->fermer_connexions();
  service.reset();
}

void Demo::redemarrer() {
  client_commun()->fermer_connexions();
  // The old service must be gone before the new one opens the same data folder.
  service.reset();
  auto s = demo::ServiceDemo::creer(reglages);
  if (!s) throw std::runtime_error(s.error());
  service = std::move(*s);
  // Port 0 asks for a free port, so a Banc built from an earlier origine() still points at the old
  // one.
  auto port = service->demarrer(0);
  if (!port) throw std::runtime_error(port.error());
}

ReponseHttp poster_formulaire(ClientHttp& client, const std::string& url, const std::string& champs) {
  auto r = client.poster(url, champs, {"Content-Type: application/x-www-form-urlencoded"});
  if (!r) throw std::runtime_error(r.error());
  return r->first;
}

}  // namespace vxg::test

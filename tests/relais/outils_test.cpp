/*
 * Gives relay tests both ends of a connection: a raw TCP client, and loopback servers that stand
 * for games. A test puts the servers' ports into a copy of the catalogue, sends bytes with
 * echanger, splits the reply with status_de and corps_de, then reads back what the fake game
 * received. Requests and events are recorded under a mutex and handed out as copies, because other
 * threads may add to them while the test reads. Objects that own threads stop and join them in
 * their destructors.
 */
#include "outils_test.hpp"

#include <stdexcept>

#include <asio/connect.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "jeu_demo.hpp"

namespace vxg::test {

using asio::ip::tcp;

// Port 0 lets the system choose. The acceptor closes on return, so the number is free at that
// moment but not reserved.
std::uint16_t port_libre() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return a.local_endpoint().port();
}

// Blocks until the peer closes or the connection fails. If connecting fails, the result comes back
// as constructed, with no duration measured.
Echange echanger(std::uint16_t port, const std::string& octets, bool fermer_envoi) {
  asio::io_context io;
  tcp::socket s(io);
  Echange e;
  auto debut = std::chrono::steady_clock::now();
  asio::error_code erreur;
  s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port), erreur);
  if (erreur) return e;
  asio::write(s, asio::buffer(octets), erreur);
  // Closes the sending half only: the peer sees the end of the input while the reply can still be
  // read.
  if (fermer_envoi) s.shutdown(tcp::socket::shutdown_send, erreur);
  char tampon[8192];
  while (true) {
    std::size_t n = s.read_some(asio::buffer(tampon), erreur);
    e.reponse.append(tampon, n);
    if (erreur) {
      // An orderly close also arrives as an error (end of file) and leaves this false; only a
      // reset sets it.
      e.reinitialisee = erreur == asio::error::connection_reset;
      break;
    }
  }
  e.duree = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut);
  return e;
}

// In "HTTP/1.1 200" the code takes characters 9 to 11, hence the minimum of 12. A shorter or empty
// reply gives 0.
int status_de(const std::string& reponse) {
  if (reponse.size() < 12) return 0;
  return std::stoi(reponse.substr(9, 3));
}

// Everything after the first blank line, as received: chunk framing, if present, is not removed.
std::string corps_de(const std::string& reponse) {
  auto fin = reponse.find("\r\n\r\n");
  return fin == std::string::npos ? "" : reponse.substr(fin + 4);
}

// This platform refuses each operation with a fixed error; only the profile folder has a value.
std::expected<std::filesystem::path, std::string> PlateformeVide::dossier_applications_locales() const {
  return std::unexpected(std::string("aucun dossier"));
}
std::filesystem::path PlateformeVide::dossier_profil() const { return "."; }
std::expected<void, std::string> PlateformeVide::ouvrir_adresse(const std::string&) {
  return std::unexpected(std::string("non"));
}
std::expected<void, std::string> PlateformeVide::ouvrir_dossier(const std::filesystem::path&) {
  return std::unexpected(std::string("non"));
}
std::expected<std::unique_ptr<vxg::Processus>, std::string> PlateformeVide::demarrer(const std::filesystem::path&, const std::filesystem::path&) {
  return std::unexpected(std::string("non"));
}

// The emitter holds a pointer to this object, which must outlive every copy of it.
Emetteur Evenements::emetteur() {
  return [this](const std::string& nom, const std::string& donnees) {
    std::lock_guard g(mutex_);
    liste_.emplace_back(nom, donnees);
  };
}

std::vector<std::pair<std::string, std::string>> Evenements::liste() const {
  std::lock_guard g(mutex_);
  return liste_;
}

BoucleIo::BoucleIo() {
  for (asio::io_context* io : {&ecoute_, &connexions_}) {
    // The guard keeps run() from returning while its context has nothing to do yet.
    gardes_.emplace_back(io->get_executor());
    fils_.emplace_back([io] { io->run(); });
  }
}

BoucleIo::~BoucleIo() {
  // Dropping the guards alone would leave run() waiting for pending operations; stop() ends it at
  // once, so the joins cannot hang on an open connection.
  gardes_.clear();
  ecoute_.stop();
  connexions_.stop();
  for (auto& f : fils_) f.join();
}

JeuFactice::JeuFactice(Reponse repondre, std::uint16_t port) {
  // Routes rather than a pre-routing hook: the body is read only for routed requests.
  auto gerer = [this, repondre](const httplib::Request& req, httplib::Response& res) {
    {
      // The lock ends before repondre runs, so a slow answer does not block other requests or a
      // test reading the record.
      std::lock_guard g(mutex_);
      requetes_.push_back(req);
    }
    repondre(req, res);
  };
  serveur_.Get(".*", gerer);
  serveur_.Post(".*", gerer);
  socket_t ecoute = -1;
  // Called during the bind below, while the local it refers to is alive; this is how the listening
  // socket's handle is obtained.
  serveur_.set_socket_options([&ecoute](socket_t s) {
    jeu_demo::options_ecoute(s);
    ecoute = s;
  });
  if (port == 0) {
    port_ = static_cast<std::uint16_t>(serveur_.bind_to_any_port("127.0.0.1"));
  } else if (serveur_.bind_to_port("127.0.0.1", port)) {
    port_ = port;
  } else {
    // Thrown before the thread starts: destroying a joinable std::thread would end the program.
    throw std::runtime_error("port " + std::to_string(port) + " taken");
  }
  jeu_demo::elargir_file_attente(ecoute);
  // The port is bound before the thread exists, so port_ is already known; the constructor then
  // waits until the server runs.
  fil_ = std::thread([this] { serveur_.listen_after_bind(); });
  while (!serveur_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

JeuFactice::~JeuFactice() {
  serveur_.stop();
  fil_.join();
}

std::vector<std::string> JeuFactice::cibles() const {
  std::lock_guard g(mutex_);
  std::vector<std::string> c;
  for (const auto& r : requetes_) c.push_back(r.target);
  return c;
}

std::vector<httplib::Request> JeuFactice::requetes() const {
  std::lock_guard g(mutex_);
  return requetes_;
}

// Listens without accepting here: the system still completes connections into the queue, so a
// client connects and gets no answer. With port 0, the real number is read after binding.
JeuMuet::JeuMuet(std::uint16_t port) : accepteur_(io_) {
  tcp::endpoint e(asio::ip::address_v4::loopback(), port);
  accepteur_.open(e.protocol());
  accepteur_.bind(e);
  accepteur_.listen(16);
  port_ = accepteur_.local_endpoint().port();
}

// Games are matched by court. A name that matches none is ignored, and the last of two entries for
// one game wins.
Catalogue catalogue_avec_ports(const std::vector<std::pair<std::string, std::uint16_t>>& ports) {
  Catalogue c = catalogue();
  for (auto& jeu : c) {
    jeu.port = port_libre();  // a closed game unless the test gives it a port
    for (const auto& [court, port] : ports)
      if (jeu.court == court) jeu.port = port;
  }
  return c;
}

// Each try uses a new socket, dropped as soon as it connects, so the listener sees a connection
// without data. A zero delay returns false without trying.
bool attendre_ecoute(std::uint16_t port, std::chrono::milliseconds delai) {
  auto limite = std::chrono::steady_clock::now() + delai;
  while (std::chrono::steady_clock::now() < limite) {
    asio::io_context io;
    tcp::socket s(io);
    asio::error_code e;
    s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port), e);
    if (!e) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace vxg::test

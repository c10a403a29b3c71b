#pragma once
// Fixtures of the relay tests: free ports, raw TCP exchanges, stand-in games, a recording
// application handle.
#include <httplib.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "etat/application.hpp"

namespace vxg::test {

// A port that nothing listened on a moment ago.
std::uint16_t port_libre();

// Connects to 127.0.0.1:port, sends the bytes (optionally closing the sending side), reads until the
// server closes, and returns everything read.
struct Echange {
  std::string reponse;
  std::chrono::milliseconds duree{};
  bool reinitialisee = false;  // the server reset the connection
};
Echange echanger(std::uint16_t port, const std::string& octets, bool fermer_envoi = false);

// The status code and body of a raw HTTP reply.
int status_de(const std::string& reponse);
std::string corps_de(const std::string& reponse);

// A platform that can do nothing: the relay never uses it.
class PlateformeVide : public Plateforme {
public:
  std::expected<std::filesystem::path, std::string> dossier_applications_locales() const override;
  std::filesystem::path dossier_profil() const override;
  std::expected<void, std::string> ouvrir_adresse(const std::string&) override;
  std::expected<void, std::string> ouvrir_dossier(const std::filesystem::path&) override;
  std::expected<std::unique_ptr<vxg::Processus>, std::string> demarrer(const std::filesystem::path&,
                                                                  const std::filesystem::path&) override;
};

// Events emitted through the application handle, in order.
class Evenements {
public:
  Emetteur emetteur();
  std::vector<std::pair<std::string, std::string>> liste() const;

private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> liste_;
};

// Two event loops of one thread each, like the program's relay loops.
class BoucleIo {
public:
  BoucleIo();
  ~BoucleIo();
  asio::io_context& io() { return ecoute_; }
  std::vector<asio::any_io_executor> executeurs() { return {ecoute_.get_executor(), connexions_.get_executor()}; }

private:
  asio::io_context connexions_{1};
  asio::io_context ecoute_{1};
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> gardes_;
  std::vector<std::thread> fils_;
};

// A game on a free port (or on `port`, to stand for a game started again), answering through
// `repondre` and keeping the targets it received.
class JeuFactice {
public:
  using Reponse = std::function<void(const httplib::Request&, httplib::Response&)>;
  explicit JeuFactice(Reponse repondre, std::uint16_t port = 0);
  ~JeuFactice();
  std::uint16_t port() const { return port_; }
  std::vector<std::string> cibles() const;
  std::vector<httplib::Request> requetes() const;

private:
  httplib::Server serveur_;
  std::uint16_t port_ = 0;
  std::thread fil_;
  mutable std::mutex mutex_;
  std::vector<httplib::Request> requetes_;
};

// A game that accepts connections (the system's backlog does) and never answers.
class JeuMuet {
public:
  explicit JeuMuet(std::uint16_t port = 0);
  std::uint16_t port() const { return port_; }

private:
  asio::io_context io_;
  asio::ip::tcp::acceptor accepteur_;
  std::uint16_t port_ = 0;
};

// The built-in catalogue with some games' ports changed, so that tests never touch the real ones.
Catalogue catalogue_avec_ports(const std::vector<std::pair<std::string, std::uint16_t>>& ports);

// A child process with its standard output read line by line.
class Processus {
public:
  Processus(const std::string& programme, const std::vector<std::string>& arguments,
            const std::string& dossier = "");
  ~Processus();
  pid_t pid() const { return pid_; }
  // The next line of its standard output, or nothing after `delai`.
  std::optional<std::string> ligne(std::chrono::milliseconds delai = std::chrono::milliseconds(5000));
  // Waits for it to end; its exit status, or -1.
  int attendre();

private:
  pid_t pid_ = -1;
#ifdef _WIN32
  void* processus_ = nullptr;  // its handle and the reading end of its output
  void* sortie_ = nullptr;
#else
  int sortie_ = -1;
#endif
  std::string tampon_;
};

// Waits until something accepts connections on the port.
bool attendre_ecoute(std::uint16_t port, std::chrono::milliseconds delai = std::chrono::milliseconds(5000));

}  // namespace vxg::test

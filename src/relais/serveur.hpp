#pragma once
// The relay on 127.0.0.1: one request per connection, routed to a game of the catalogue by its
// court and route, forwarded to the game's loopback port, journalled, answered, closed.
#include <asio/awaitable.hpp>
#include <asio/any_io_executor.hpp>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "etat/application.hpp"
#include "etat/etat.hpp"
#include "plateforme/plateforme.hpp"
#include "relais/client_local.hpp"
#include "relais/connexions.hpp"
#include "relais/etat_relais.hpp"
#include "version_programme.hpp"

namespace vxg::relais {

inline constexpr std::uint16_t port_relais = port_relais_programme;
inline constexpr int file_attente_ecoute = 128;  // listen backlog
inline constexpr std::size_t longueur_detail = 300;  // characters of the game's answer kept
inline constexpr std::chrono::milliseconds pause_apres_echec_accept{20};
// Unread bytes of a tool are drained briefly before closing, so that the close does not reset
// the connection under the reply: per read, and in total (LimitesRelais).
inline constexpr std::chrono::milliseconds delai_vidange{1000};
inline constexpr std::size_t taille_max_vidange = 1024 * 1024;

// "Le port 7480 est déjà utilisé (…). Vexora Games est peut-être déjà ouvert."
std::string message_port_occupe(std::uint16_t port, const std::string& raison_systeme);

// What every connection of one relay shares.
struct ContexteRelais {
  const Application& app;
  std::shared_ptr<EtatRelais> etat;
  const Catalogue& catalogue;
  ClientLocal client;
  std::uint16_t port;
  std::string description;  // the body of "/", built once
  LimitesRelais limites;
  std::unique_ptr<Connexions> connexions;
};

// A loop that serves connections (an executor run by one thread), with how many it holds now.
struct Boucle {
  explicit Boucle(asio::any_io_executor e) : executeur(std::move(e)) {}
  asio::any_io_executor executeur;
  std::atomic<std::size_t> en_cours = 0;
};

// The one accept loop, on the first loop, and the loops its connections go to. Owned by the accept
// loop itself, so that it is torn down with its event loop.
struct Ecoute {
  explicit Ecoute(const std::vector<asio::any_io_executor>& executeurs) : accepteur(executeurs.front()) {
    for (const auto& e : executeurs) boucles.push_back(std::make_shared<Boucle>(e));
  }
  asio::ip::tcp::acceptor accepteur;
  std::vector<std::shared_ptr<Boucle>> boucles;  // the first one accepts; shared with the connections
  std::atomic<bool> fermee = false;
};

class Relais {
public:
  // Binds and listens on 127.0.0.1:port (0 picks a free port); the message of message_port_occupe
  // when it cannot. Nothing is written to the state here. The first executor accepts; each
  // connection is served on one executor from its accept to its close.
  static std::expected<std::shared_ptr<Relais>, std::string> ouvrir(std::vector<asio::any_io_executor> executeurs,
                                                                    const Application& app,
                                                                    std::shared_ptr<EtatRelais> etat,
                                                                    std::uint16_t port,
                                                                    const Catalogue& catalogue = vxg::catalogue(),
                                                                    LimitesRelais limites = limites_par_defaut(limite_descripteurs()));

  std::uint16_t port() const { return contexte_->port; }
  // Tool connections held now.
  std::size_t connexions() const { return contexte_->connexions->ouvertes(); }

  // Starts the accept loop as a detached task.
  void lancer();

  // Stops the accept loop (connections in progress finish).
  void fermer();

private:
  Relais(std::shared_ptr<Ecoute> ecoute, std::shared_ptr<ContexteRelais> contexte)
      : ecoute_(std::move(ecoute)), contexte_(std::move(contexte)) {}

  std::shared_ptr<Ecoute> ecoute_;
  std::shared_ptr<ContexteRelais> contexte_;
};

// Opens the relay and runs its accept loop as a detached task. When it cannot listen, the message
// goes into EtatRelais.erreur and the rest of the program carries on. Returns the relay (to know
// its port, or to close it), or the message.
//
// Best with one executor per thread (an io_context run by one thread each), as a web server runs
// one worker per core: a connection then never changes threads between its steps, which saves a
// thread wake-up at almost every step. Only the first executor watches the listening socket, so
// that a new connection wakes one thread; it keeps the connection when it has nothing else to do
// (one call at a time, the usual case, never changes threads), and otherwise hands it to the least
// busy executor.
std::expected<std::shared_ptr<Relais>, std::string> demarrer_relais(std::vector<asio::any_io_executor> executeurs,
                                                                    const Application& app,
                                                                    std::shared_ptr<EtatRelais> etat,
                                                                    std::uint16_t port = port_relais,
                                                                    const Catalogue& catalogue = vxg::catalogue(),
                                                                    LimitesRelais limites = limites_par_defaut(limite_descripteurs()));
std::expected<std::shared_ptr<Relais>, std::string> demarrer_relais(asio::any_io_executor executeur,
                                                                    const Application& app,
                                                                    std::shared_ptr<EtatRelais> etat,
                                                                    std::uint16_t port = port_relais,
                                                                    const Catalogue& catalogue = vxg::catalogue(),
                                                                    LimitesRelais limites = limites_par_defaut(limite_descripteurs()));

// Accepts connections until the listener is closed; each one gets a task of its own.
asio::awaitable<void> accepter(std::shared_ptr<Ecoute> ecoute, std::shared_ptr<ContexteRelais> contexte);

// Serves one request on one accepted connection and closes it; `boucle`, when given, counts it
// until then.
asio::awaitable<void> traiter_connexion(asio::ip::tcp::socket socket, std::shared_ptr<ContexteRelais> contexte,
                                        std::shared_ptr<Boucle> boucle = nullptr);

}  // namespace vxg::relais

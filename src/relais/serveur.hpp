#pragma once
// The relay on 127.0.0.1: one request per connection, routed to a game of the catalogue by its
// court and route, forwarded to the game's loopback port, journalled, answered, closed.
#include <asio/awaitable.hpp>
#include <asio/any_io_executor.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "etat/application.hpp"
#include "etat/etat.hpp"
#include "relais/client_local.hpp"

namespace vxg::relais {

inline constexpr std::uint16_t port_relais = 7480;
inline constexpr int file_attente_ecoute = 128;  // listen backlog
inline constexpr std::size_t longueur_detail = 300;  // characters of the game's answer kept
inline constexpr std::chrono::milliseconds pause_apres_echec_accept{20};
// Unread bytes of a tool are drained briefly before closing, so that the close does not reset
// the connection under the reply.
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
};

class Relais : public std::enable_shared_from_this<Relais> {
public:
  // Binds and listens on 127.0.0.1:port (0 picks a free port); the message of message_port_occupe
  // when it cannot. Nothing is written to the state here. The listener runs on the first
  // executor; connections are spread over all of them in turn, each staying on its own.
  static std::expected<std::shared_ptr<Relais>, std::string> ouvrir(std::vector<asio::any_io_executor> executeurs,
                                                                    const Application& app,
                                                                    std::shared_ptr<EtatRelais> etat,
                                                                    std::uint16_t port,
                                                                    const Catalogue& catalogue = vxg::catalogue());

  std::uint16_t port() const { return contexte_->port; }
  // The strand that the listener and its loop run on.
  asio::any_io_executor executeur() { return accepteur_.get_executor(); }

  // The accept loop; ends only when the listener is closed.
  asio::awaitable<void> servir();

  // Closes the listener (the accept loop ends; connections in progress finish).
  void fermer();

private:
  Relais(std::vector<asio::any_io_executor> executeurs, asio::ip::tcp::acceptor accepteur,
         std::shared_ptr<ContexteRelais> contexte)
      : executeurs_(std::move(executeurs)), accepteur_(std::move(accepteur)), contexte_(std::move(contexte)) {}

  std::vector<asio::any_io_executor> executeurs_;  // where the connections run
  std::size_t suivant_ = 0;
  asio::ip::tcp::acceptor accepteur_;
  std::shared_ptr<ContexteRelais> contexte_;
};

// Opens the relay and runs its accept loop as a detached task. When it cannot listen, the message
// goes into EtatRelais.erreur and the rest of the program carries on. Returns the relay (to know
// its port, or to close it), or the message.
//
// Best with one executor per thread (an io_context run by one thread each): a connection then
// never changes threads between its steps, which saves a thread wake-up at almost every step.
std::expected<std::shared_ptr<Relais>, std::string> demarrer_relais(std::vector<asio::any_io_executor> executeurs,
                                                                    const Application& app,
                                                                    std::shared_ptr<EtatRelais> etat,
                                                                    std::uint16_t port = port_relais,
                                                                    const Catalogue& catalogue = vxg::catalogue());
std::expected<std::shared_ptr<Relais>, std::string> demarrer_relais(asio::any_io_executor executeur,
                                                                    const Application& app,
                                                                    std::shared_ptr<EtatRelais> etat,
                                                                    std::uint16_t port = port_relais,
                                                                    const Catalogue& catalogue = vxg::catalogue());

// Serves one request on one accepted connection and closes it.
asio::awaitable<void> traiter_connexion(asio::ip::tcp::socket socket, std::shared_ptr<ContexteRelais> contexte);

}  // namespace vxg::relais

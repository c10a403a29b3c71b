#pragma once
// Everything a running program shares: the platform, the application handle, the managed states
// and the pool for asynchronous commands.
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/commandes.hpp"
#include "etat/application.hpp"
#include "etat/etat.hpp"
#include "relais/etat_relais.hpp"
#include "version_programme.hpp"

namespace vxg {

namespace relais {
class Relais;
}

class Programme {
public:
  // Builds the shared state in start-up order; the "client http" text when the HTTP client cannot
  // be built.
  static std::expected<std::unique_ptr<Programme>, std::string> creer(std::unique_ptr<Plateforme> plateforme,
                                                                      Config config, Emetteur emettre);
  ~Programme();

  Application& app() { return app_; }
  Etat& etat() { return etat_; }
  Partage& partage() { return partage_; }
  Contexte contexte() { return {app_, etat_, partage_}; }
  Planificateur planificateur();
  asio::thread_pool& pool() { return pool_; }
  asio::io_context& io() { return io_ecoute_; }

  // Starts the relay on 127.0.0.1:port with its accept loop on the relay's threads. When it
  // cannot listen, the reason is in EtatRelais.erreur and the program carries on without it.
  void demarrer_relais(std::uint16_t port = port_relais_programme);

private:
  Programme(std::unique_ptr<Plateforme> plateforme, Config config, Emetteur emettre);

  std::unique_ptr<Plateforme> plateforme_;
  Application app_;
  Etat etat_;
  Partage partage_;
  asio::thread_pool pool_{4};
  // The relay's event loops, one thread each, each accepting and serving its own connections.
  asio::io_context io_connexions_{1};
  asio::io_context io_ecoute_{1};
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> gardes_io_;
  std::vector<std::thread> fils_io_;
  std::shared_ptr<relais::Relais> relais_;
};

// `vexora-games relais`: the relay alone, without a window, until SIGINT or SIGTERM; each event
// written on `sortie` as the command runner writes it. 1 when the relay cannot listen.
int executer_relais(std::ostream& sortie, std::ostream& erreurs);

}  // namespace vxg

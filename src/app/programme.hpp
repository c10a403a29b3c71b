#pragma once
// Everything a running program shares: the platform, the application handle, the managed states
// and the pool for asynchronous commands.
#include <asio/thread_pool.hpp>
#include <expected>
#include <memory>
#include <string>

#include "app/commandes.hpp"
#include "etat/application.hpp"
#include "etat/etat.hpp"

namespace vxg {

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

private:
  Programme(std::unique_ptr<Plateforme> plateforme, Config config, Emetteur emettre);

  std::unique_ptr<Plateforme> plateforme_;
  Application app_;
  Etat etat_;
  Partage partage_;
  asio::thread_pool pool_{4};
};

}  // namespace vxg

// The relay as the program runs it (same server, two threads, one event line per forwarded call),
// but on ports chosen by the benchmark: the machine may already have something on 7480 or on a
// game's catalogue port. Usage: banc-relais PORT_RELAIS PORT_KESTRAD [THREADS]
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "etat/application.hpp"
#include "relais/serveur.hpp"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: banc-relais PORT_RELAIS PORT_KESTRAD [THREADS]\n";
    return 2;
  }
  vxg::Catalogue catalogue = vxg::catalogue();
  for (auto& jeu : catalogue)
    if (jeu.court == "kestrad") jeu.port = static_cast<std::uint16_t>(std::atoi(argv[2]));
  auto plateforme = vxg::plateforme_sans_fenetre();
  std::mutex ecriture;
  vxg::Application app{*plateforme, vxg::Config{}, [&](const std::string& nom, const std::string& donnees) {
                         std::lock_guard garde(ecriture);
                         std::cout << "evenement " << nom << ' ' << donnees << '\n' << std::flush;
                       }};
  auto etat = std::make_shared<vxg::EtatRelais>();
  asio::io_context io;
  auto relais = vxg::relais::demarrer_relais(io.get_executor(), app, etat,
                                             static_cast<std::uint16_t>(std::atoi(argv[1])), catalogue);
  if (!relais) {
    std::cerr << relais.error() << '\n';
    return 1;
  }
  asio::signal_set signaux(io, SIGINT, SIGTERM);
  signaux.async_wait([&io](const asio::error_code&, int) { io.stop(); });
  std::vector<std::thread> fils;
  const int nombre = argc == 4 ? std::atoi(argv[3]) : 2;  // the program runs two
  for (int i = 0; i < nombre; ++i) fils.emplace_back([&io] { io.run(); });
  for (auto& f : fils) f.join();
  return 0;
}

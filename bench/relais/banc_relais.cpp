// The relay as the program runs it (same server, two threads, one event line per forwarded call),
// but on ports chosen by the benchmark: the machine may already have something on 7480 or on a
// game's catalogue port. Usage: banc-relais PORT_RELAIS PORT_KESTRAD [THREADS]
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <asio/executor_work_guard.hpp>
#include <csignal>
#include <memory>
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
                         std::string ligne = "evenement " + nom + ' ' + donnees + '\n';
                         std::lock_guard garde(ecriture);
                         std::cout.write(ligne.data(), static_cast<std::streamsize>(ligne.size())).flush();
                       }};
  auto etat = std::make_shared<vxg::EtatRelais>();
  // As the program: one event loop per thread, connections spread over them.
  const int nombre = argc == 4 ? std::atoi(argv[3]) : 2;
  std::vector<std::unique_ptr<asio::io_context>> boucles;
  std::vector<asio::any_io_executor> executeurs;
  for (int i = 0; i < nombre; ++i) {
    boucles.push_back(std::make_unique<asio::io_context>(1));
    executeurs.push_back(boucles.back()->get_executor());
  }
  auto relais = vxg::relais::demarrer_relais(executeurs, app, etat, static_cast<std::uint16_t>(std::atoi(argv[1])),
                                             catalogue);
  if (!relais) {
    std::cerr << relais.error() << '\n';
    return 1;
  }
  asio::signal_set signaux(*boucles.front(), SIGINT, SIGTERM);
  signaux.async_wait([&boucles](const asio::error_code&, int) {
    for (auto& b : boucles) b->stop();
  });
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> gardes;
  for (auto& b : boucles) gardes.emplace_back(b->get_executor());
  std::vector<std::thread> fils;
  for (auto& b : boucles) fils.emplace_back([&b] { b->run(); });
  for (auto& f : fils) f.join();
  return 0;
}

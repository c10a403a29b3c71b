/*
 * Owns what a running program shares and controls the order in which it starts and ends. creer
 * builds the object, whose constructor starts one thread for each event loop, then adds the HTTP
 * client and the relay's state; demarrer_relais needs that state and so comes after. Asynchronous
 * commands go to a separate pool through planificateur. executer_relais uses all this to run the
 * relay alone until a signal arrives.
 */
#include "app/programme.hpp"

#include <asio/post.hpp>
#include <asio/signal_set.hpp>
#include <csignal>
#include <future>
#include <iostream>
#include <mutex>

#include "erreurs/erreurs.hpp"
#include "installation/limite_pendant_jeu.hpp"
#include "relais/serveur.hpp"
#include "http/client_http.hpp"

namespace vxg {

Programme::Programme(std::unique_ptr<Plateforme> plateforme, Config config, Emetteur emettre)
    : plateforme_(std::move(plateforme)), app_{*plateforme_, std::move(config), std::move(emettre)} {
  for (asio::io_context* boucle : {&io_ecoute_, &io_connexions_}) {
    // Without a guard, run would return at once on a loop that has no work yet, and its thread
    // would end.
    gardes_io_.emplace_back(boucle->get_executor());
    fils_io_.emplace_back([&io = *boucle] {
      // A handler that throws must not end the relay's thread; every task catches its own.
      while (true) {
        try {
          // Returns normally once the loop is stopped or out of work. After an exception it can be
          // called again without a restart.
          io.run();
          return;
        } catch (...) {
        }
      }
    });
  }
}

// The threads are joined here, while the members their handlers use still exist. Stopping the
// loops drops handlers still queued; pool_.join waits for the tasks already posted.
Programme::~Programme() {
  gardes_io_.clear();
  io_ecoute_.stop();
  io_connexions_.stop();
  for (auto& f : fils_io_) f.join();
  pool_.join();
}

void Programme::demarrer_relais(std::uint16_t port) {
  auto relais = relais::demarrer_relais({io_ecoute_.get_executor(), io_connexions_.get_executor()}, app_, partage_.relais, port);
  if (relais) relais_ = std::move(*relais);
}

int executer_relais(std::ostream& sortie, std::ostream& erreurs) {
  // Declared before programme, so it outlives the threads that emit events.
  std::mutex ecriture;
  auto programme = Programme::creer(plateforme_sans_fenetre(), config_deploiement(),
                                    [&](const std::string& nom, const std::string& donnees) {
                                      std::string ligne = "evenement " + nom + ' ' + donnees + '\n';
                                      std::lock_guard garde(ecriture);
                                      sortie.write(ligne.data(), static_cast<std::streamsize>(ligne.size())).flush();
                                    });
  if (!programme) {
    erreurs << programme.error() << '\n';
    return 1;
  }
  Programme& p = **programme;
  p.demarrer_relais();
  // demarrer_relais returns nothing; a failure to listen is read from the shared state.
  if (auto erreur = p.partage().relais->erreur.copie(); erreur && *erreur) {
    erreurs << **erreur << '\n';
    return 1;
  }
  erreurs << "relais : http://127.0.0.1:" << relais::port_relais << "/\n" << std::flush;
  std::promise<void> fin;
  asio::signal_set signaux(p.io(), SIGINT, SIGTERM);
  signaux.async_wait([&fin](const asio::error_code& e, int) {
    // The wait is armed once, so the promise is set at most once; a cancelled wait leaves it
    // alone.
    if (!e) fin.set_value();
  });
  fin.get_future().wait();
  return 0;
}

std::expected<std::unique_ptr<Programme>, std::string> Programme::creer(std::unique_ptr<Plateforme> plateforme,
                                                                         Config config, Emetteur emettre) {
  auto relais = std::make_shared<EtatRelais>();
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<Programme> programme(new Programme(std::move(plateforme), std::move(config), std::move(emettre)));
  // The client lives in partage_, which goes before app_ and etat_: the limit's source may use them.
  auto client = creer_client_http(programme->app_.config, delai_blocage_defaut,
                                  [&app = programme->app_, &etat = programme->etat_] { return limite_en_vigueur(app, etat); });
  if (!client) return echec<Erreur::client_http>();
  programme->partage_.client = std::move(*client);
  programme->partage_.relais = std::move(relais);
  return programme;
}

Planificateur Programme::planificateur() {
  // The returned function keeps this, so it must not be used after the Programme is gone.
  return [this](std::function<void()> tache) { asio::post(pool_, std::move(tache)); };
}

}  // namespace vxg

#include "shell/navigateur/mode_navigateur.hpp"

#include <asio/signal_set.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "erreurs/erreurs.hpp"
#include "etat/dossiers.hpp"
#include "plateforme/fenetre_navigateur.hpp"
#include "plateforme/remplacement_processus.hpp"
#include "shell/commun/csp.hpp"
#include "shell/mise_a_jour/fichier_temporaire.hpp"
#include "shell/mise_a_jour/remplacement.hpp"
#include "shell/navigateur/passation.hpp"
#include "shell/navigateur/serveur_page.hpp"

namespace vxg::shell {
namespace {

void dire(const std::string& ligne) {
  std::cout << ligne << '\n' << std::flush;
}

// The address goes to the user: opened for them, or printed for them to open (through a tunnel).
void montrer(Programme& programme, const std::filesystem::path& donnees, const std::string& adresse,
             const OptionsNavigateur& options) {
  if (options.sans_ouvrir) {
    dire("navigateur : " + adresse);
    return;
  }
  if (auto ouvert = ouvrir_fenetre_navigateur(programme.app().plateforme, adresse, donnees / "navigateur"); !ouvert)
    std::cerr << texte_de<Erreur::navigateur_introuvable>(ouvert.error()) << '\n' << std::flush;
}

}  // namespace

int lancer_navigateur(const std::vector<std::string>& arguments, const OptionsNavigateur& options) {
  Diffusion diffusion;
  auto programme = Programme::creer(plateforme_systeme(), config_deploiement(),
                                    [&diffusion](const std::string& nom, const std::string& donnees) {
                                      diffusion.envoyer(bloc_evenement(nom, donnees));
                                    });
  if (!programme) {
    std::cerr << programme.error() << '\n';
    return 1;
  }
  Programme& p = **programme;
  auto donnees = dossier_donnees(p.app());
  if (!donnees) {
    std::cerr << texte_de<Erreur::demarrage_impossible>(donnees.error()) << '\n';
    return 1;
  }
  // A program already serves its page: one more page of it, rather than a second relay.
  std::uint16_t port_precedent = 0;
  if (auto deja = lire_passation(*donnees)) {
    if (auto adresse = demander_entree(*deja)) {
      montrer(p, *donnees, *adresse, options);
      return 0;
    }
    port_precedent = deja->port;
  }

  std::optional<std::filesystem::path> executable;
  if (auto exe = executable_courant()) executable = *exe;
  Passation passation{0, secret_aleatoire()};
  ReglagesPage reglages{"", executable, passation.jeton, !options.sans_ouvrir};
  auto page = ServeurPage::ouvrir(p, diffusion, std::move(reglages), port_precedent);
  if (!page) {
    std::cerr << texte_de<Erreur::demarrage_impossible>(page.error()) << '\n';
    return 1;
  }
  ServeurPage& serveur = **page;
  serveur.politique(politique_securite(p.app().config, serveur.acces().origine()));
  passation.port = serveur.port();
  if (auto ecrite = ecrire_passation(*donnees, passation); !ecrite)
    std::cerr << texte_de<Erreur::passation_ecriture>(ecrite.error()) << '\n';
  if (executable) {
    oublier_precedent(*executable);
    FichierTemporaire::effacer_abandonnes(*executable);
  }
  // As beside the window: the relay's failure lands in EtatRelais and the page shows it.
  p.demarrer_relais();

  asio::signal_set signaux(p.io(), SIGINT, SIGTERM);
  signaux.async_wait([&diffusion](const asio::error_code& e, int) {
    if (!e) diffusion.fermer();
  });
  dire("navigateur : " + serveur.acces().origine() + "/");
  montrer(p, *donnees, serveur.acces().nouvelle_entree(), options);

  diffusion.attendre_fin();
  oublier_jeton(*donnees, passation);
  std::fflush(stdout);
  std::fflush(stderr);
  // The server is not stopped: that would wait for the commands in progress (a download), which end
  // with the process, as when the window closes.
  if (serveur.redemarrage_demande() && executable) {
    // The page's last answer (the restart's own) leaves before the program goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
#ifdef _WIN32
    // The installer started for the restart is waiting for this program to end.
    std::_Exit(0);
#endif
    // The new image inherits no socket (the relay's port, the page's) nor other file.
    if (auto fini = finir_enfants(); !fini) std::fprintf(stderr, "vexora-games : %s\n", fini.error().c_str());
    auto demarre = demarrer_ou_revenir(*executable, [&](const std::filesystem::path& chemin) {
      return remplacer_processus(chemin, arguments);
    });
    std::fprintf(stderr, "redémarrage impossible : %s\n", demarre ? "" : demarre.error().c_str());
    std::_Exit(1);
  }
  // The relay, downloads in progress and a pending sign-in end with the process, without waiting.
  std::_Exit(0);
}

}  // namespace vxg::shell

#include <cstring>
#include <iostream>

#include "app/programme.hpp"
#include "app/sans_fenetre.hpp"
#include "plateforme/console.hpp"
#include "plateforme/plateforme.hpp"
#ifdef VXG_AVEC_FENETRE
#include "shell/gtk/coquille.hpp"
#endif
#ifdef VXG_AVEC_PAGE
#include "shell/navigateur/mode_navigateur.hpp"
#endif

int main(int argc, char** argv) {
  // Before any thread: the relay and downloads draw on this limit.
  (void)vxg::relever_limite_descripteurs();
  vxg::flux_standard_binaires();
  // Read here only: the window may leave through exit() or exec(), past main's locals.
  if (argc >= 2 && std::strcmp(argv[1], "commande") == 0)
    return vxg::executer_une_commande(vxg::arguments_programme(argc, argv), std::cout, std::cerr);
  if (argc >= 2 && std::strcmp(argv[1], "console") == 0) return vxg::executer_console(std::cin, std::cout);
  if (argc >= 2 && std::strcmp(argv[1], "table") == 0) return vxg::afficher_table(std::cout);
  if (argc >= 2 && std::strcmp(argv[1], "erreurs") == 0) return vxg::afficher_erreurs(std::cout);
  if (argc >= 2 && std::strcmp(argv[1], "relais") == 0) return vxg::executer_relais(std::cout, std::cerr);
#ifdef VXG_AVEC_PAGE
  // The page in an app window of the system's browser; on Windows, what the program is started for.
  const bool page_par_defaut =
#ifdef _WIN32
      argc == 1;
#else
      false;
#endif
  if (page_par_defaut || (argc >= 2 && std::strcmp(argv[1], "navigateur") == 0)) {
    vxg::shell::OptionsNavigateur options;
    bool inconnu = false;
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "--sans-ouvrir") == 0)
        options.sans_ouvrir = true;
      else
        inconnu = true;
    }
    if (!inconnu) return vxg::shell::lancer_navigateur(vxg::arguments_programme(argc, argv), options);
    std::cerr << "usage : vexora-games navigateur [--sans-ouvrir]\n";
    return 2;
  }
#endif
#ifdef VXG_AVEC_FENETRE
  // No mode: the window. "--automation" lets WebKitWebDriver drive it.
  bool automatisation = false, inconnu = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0)
      automatisation = true;
    else
      inconnu = true;
  }
  if (!inconnu) return vxg::shell::lancer_fenetre(argc, argv, automatisation);
  std::cerr << "usage : vexora-games [--automation | navigateur [--sans-ouvrir] | commande NOM [JSON] | console | table | "
               "erreurs | relais]\n";
#elif defined(VXG_AVEC_PAGE)
  std::cerr << "usage : vexora-games [navigateur [--sans-ouvrir] | commande NOM [JSON] | console | table | erreurs | relais]\n";
#else
  std::cerr << "usage : vexora-games [commande NOM [JSON] | console | table | erreurs | relais]\n";
#endif
  return 2;
}

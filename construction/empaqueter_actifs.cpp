// Build tool: empaqueter-actifs DOSSIER BINAIRE SOURCE.
#include <iostream>

#include "shell/commun/paquet_actifs.hpp"

// Exits with 2 for a wrong command line and with 1 when reading or writing fails, so that a build
// step stops on either.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage : empaqueter-actifs DOSSIER BINAIRE SOURCE\n";
    return 2;
  }
  auto fichiers = vxg::shell::lire_dossier_actifs(argv[1]);
  if (!fichiers) {
    std::cerr << fichiers.error() << '\n';
    return 1;
  }
  // An empty folder reads without error, but is refused here before any output is written.
  if (fichiers->empty()) {
    std::cerr << "aucun fichier dans " << argv[1] << '\n';
    return 1;
  }
  if (auto r = vxg::shell::ecrire_table_actifs(*fichiers, argv[2], argv[3]); !r) {
    std::cerr << r.error() << '\n';
    return 1;
  }
  return 0;
}

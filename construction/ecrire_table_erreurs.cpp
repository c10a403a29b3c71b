// Build tool: writes the error table (what `vexora-games erreurs` prints) to the file given, for the
// front end, whose bundle the program embeds and so cannot ask the finished program.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "erreurs/erreurs.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage : ecrire-table-erreurs FICHIER\n";
    return 2;
  }
  const std::filesystem::path cible = argv[1];
  // Beside the target, then renamed over it: a build cut short never leaves half a table.
  std::filesystem::path provisoire = cible;
  provisoire += ".tmp";
  {
    std::ofstream sortie(provisoire, std::ios::binary | std::ios::trunc);
    sortie << vxg::table_erreurs_json() << '\n';
    if (!sortie.flush()) {
      std::cerr << "ecrire-table-erreurs : écriture impossible : " << provisoire.string() << '\n';
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(provisoire, cible, ec);
  if (ec) {
    std::cerr << "ecrire-table-erreurs : " << cible.string() << " : " << ec.message() << '\n';
    std::filesystem::remove(provisoire, ec);
    return 1;
  }
  return 0;
}

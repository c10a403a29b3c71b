#include <cstring>
#include <iostream>

#include "app/sans_fenetre.hpp"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "commande") == 0) return vxg::executer_une_commande(argc, argv, std::cout, std::cerr);
  if (argc >= 2 && std::strcmp(argv[1], "console") == 0) return vxg::executer_console(std::cin, std::cout);
  if (argc >= 2 && std::strcmp(argv[1], "table") == 0) return vxg::afficher_table(std::cout);
  std::cerr << "usage : vexora-games [commande NOM [JSON] | console | table]\n";
  return 2;
}

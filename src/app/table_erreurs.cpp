// Apart from sans_fenetre.cpp: the command table's header has a `Genre` of its own.
#include <ostream>

#include "app/sans_fenetre.hpp"
#include "erreurs/erreurs.hpp"

namespace vxg {

int afficher_erreurs(std::ostream& sortie) {
  sortie << table_erreurs_json() << '\n';
  return 0;
}

}  // namespace vxg

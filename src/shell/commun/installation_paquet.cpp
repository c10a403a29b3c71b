#include "shell/commun/installation_paquet.hpp"

#include "erreurs/erreurs.hpp"

namespace vxg::shell {

std::expected<void, std::string> verifier_installation(const FaitsInstallation& faits) {
  // The package comes first: even where root could write, replacing a file the package manager
  // owns would be undone by its next upgrade and leave its records wrong.
  if (faits.installe_par_paquet) return echec<Erreur::maj_paquet>();
  if (!faits.dossier_inscriptible) return echec<Erreur::maj_dossier_protege>();
  return {};
}

}  // namespace vxg::shell

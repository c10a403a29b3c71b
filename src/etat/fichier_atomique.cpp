#include "etat/fichier_atomique.hpp"

#include <cerrno>
#include <fstream>
#include <sstream>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"

namespace vxg {

std::expected<std::string, std::string> lire_fichier(const std::filesystem::path& fichier) {
  std::ifstream entree(fichier, std::ios::binary);
  if (!entree) return echec<Erreur::systeme>(texte_errno(errno));
  std::ostringstream tampon;
  tampon << entree.rdbuf();
  if (entree.bad()) return echec<Erreur::lecture>();
  return tampon.str();
}

}  // namespace vxg

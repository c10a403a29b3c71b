#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "shell/mise_a_jour/fichier_temporaire.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;

namespace {

constexpr int essais_de_nom = 100;

}  // namespace

// The lock tells effacer_abandonnes, in this process or another, that the file is in use. Between
// the creation and the lock, a clean-up may take the file for a leftover: then it has no name any
// more, and another is made.
std::expected<FichierTemporaire, std::string> FichierTemporaire::creer(const fs::path& executable) {
  const std::string modele = (executable.parent_path() / ("." + executable.filename().string() + ".maj-XXXXXX")).string();
  std::string chemin;
  for (int i = 0; i < essais_de_nom; ++i) {
    chemin = modele;
    int fd = ::mkostemp(chemin.data(), O_CLOEXEC);
    if (fd < 0) break;
    struct stat etat{};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &etat) == 0 && etat.st_nlink > 0) return FichierTemporaire(EcritureFichier::prendre(fd), chemin);
    ::close(fd);
    errno = EEXIST;
  }
  const std::string raison = texte_errno(errno);
  return echec<Erreur::maj_fichier_temporaire>(raison, chemin);
}

void FichierTemporaire::effacer_abandonnes(const fs::path& executable) {
  for (const auto& chemin : fichiers_temporaires(executable)) {
    int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(chemin.c_str());
    ::close(fd);
  }
}

}  // namespace vxg::shell

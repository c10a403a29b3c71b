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

// strerror's words for errno, read at once.
std::string raison_systeme() { return texte_errno(errno); }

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
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &etat) == 0 && etat.st_nlink > 0) return FichierTemporaire(fd, chemin);
    ::close(fd);
    errno = EEXIST;
  }
  const std::string raison = raison_systeme();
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

FichierTemporaire::~FichierTemporaire() {
  (void)fermer();
  if (!chemin_.empty()) ::unlink(chemin_.c_str());
}

std::expected<void, std::string> FichierTemporaire::ecrire(std::string_view morceau) {
  while (!morceau.empty()) {
    ssize_t n = ::write(static_cast<int>(poignee_), morceau.data(), morceau.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return echec<Erreur::systeme>(raison_systeme());
    morceau.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<void, std::string> FichierTemporaire::fermer() {
  if (poignee_ == aucune) return {};
  int r = ::close(static_cast<int>(poignee_));
  poignee_ = aucune;
  if (r != 0) return echec<Erreur::systeme>(raison_systeme());
  return {};
}

}  // namespace vxg::shell

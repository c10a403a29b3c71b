/*
 * Replaces a file's content with direct POSIX calls. The bytes go to a uniquely named temporary
 * file in the target's folder, are synced, and only then take the target's name, so readers see
 * either the old content or the new. Failures while writing or renaming remove the temporary file.
 */
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "erreurs/erreurs.hpp"
#include "etat/fichier_atomique.hpp"
#include "plateforme/erreur_systeme.hpp"

namespace vxg {
namespace {

std::filesystem::path chemin_temporaire(const std::filesystem::path& fichier) {
  static std::atomic<unsigned> compteur{0};
  auto nom = fichier.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(compteur++);
  return fichier.parent_path() / nom;
}

}  // namespace

std::expected<void, std::string> ecrire_fichier_atomique(const std::filesystem::path& fichier,
                                                         std::string_view contenu, bool prive) {
  const auto temporaire = chemin_temporaire(fichier);
  // O_EXCL refuses a name that already exists instead of writing into it. The mode is set at
  // creation, so a private file is at no moment readable by others; 0666 is still narrowed by the
  // umask.
  int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, prive ? 0600 : 0666);
  if (fd < 0) return echec<Erreur::systeme>(texte_errno(errno));
  std::size_t ecrit = 0;
  while (ecrit < contenu.size()) {
    ssize_t n = ::write(fd, contenu.data() + ecrit, contenu.size() - ecrit);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close and unlink may overwrite errno.
      int e = errno;
      ::close(fd);
      ::unlink(temporaire.c_str());
      return echec<Erreur::systeme>(texte_errno(e));
    }
    // write may take only part of the data: if 4096 of 10000 bytes went out, the next turn sends
    // the remaining 5904.
    ecrit += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int e = errno;
    ::unlink(temporaire.c_str());
    return echec<Erreur::systeme>(texte_errno(e));
  }
  std::error_code ec;
  std::filesystem::rename(temporaire, fichier, ec);
  if (ec) {
    std::error_code ignore;
    std::filesystem::remove(temporaire, ignore);
    return echec<Erreur::systeme>(texte_erreur(ec));
  }
  return {};
}

}  // namespace vxg

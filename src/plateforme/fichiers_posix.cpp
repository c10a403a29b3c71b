/*
 * Opens files through POSIX calls and hands them back as C streams, a failed opening giving the
 * text of an errno value. Where fopen cannot express the needed checks, open makes them on a
 * descriptor that fdopen then wraps: until that succeeds the descriptor must be closed by hand,
 * afterwards closing the stream closes it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "plateforme/fichiers.hpp"
#include "texte/utf8.hpp"

namespace vxg {

std::expected<Fichier, std::string> ouvrir_fichier(const std::filesystem::path& chemin, const char* mode) {
  // "rb" becomes "rbe": the file is close-on-exec from its opening, so a fork in another thread
  // cannot carry it into a new program.
  const std::string mode_cloexec = std::string(mode) + "e";
  Fichier f(std::fopen(chemin.c_str(), mode_cloexec.c_str()));
  if (!f) return echec<Erreur::systeme>(texte_errno(errno));
  return f;
}

std::expected<Fichier, std::string> creer_fichier_exclusif(const std::filesystem::path& chemin) {
  // O_EXCL makes the existence check and the creation one step, so no other process can slip in
  // between.
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A folder there reads as what opening a folder for writing says.
    std::error_code ec;
    const int e = errno == EEXIST && std::filesystem::is_directory(std::filesystem::symlink_status(chemin, ec)) ? EISDIR : errno;
    return echec<Erreur::systeme>(texte_errno(e));
  }
  Fichier f(::fdopen(fd, "wb"));
  if (!f) {
    // Kept first, since close may overwrite errno.
    const int e = errno;
    ::close(fd);
    return echec<Erreur::systeme>(texte_errno(e));
  }
  return f;
}

std::expected<Fichier, std::string> rouvrir_fichier(const std::filesystem::path& chemin) {
  const int fd = ::open(chemin.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return echec<Erreur::systeme>(texte_errno(errno));
  struct stat etat {};
  // Checks the open descriptor, not the name, so a rename meanwhile cannot change the answer. A
  // FIFO or a device gets as far as this and gives EINVAL; a link has already failed in open.
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(fd);
    return echec<Erreur::systeme>(texte_errno(EINVAL));
  }
  Fichier f(::fdopen(fd, "r+b"));
  if (!f) {
    const int e = errno;
    ::close(fd);
    return echec<Erreur::systeme>(texte_errno(e));
  }
  return f;
}

bool aller_a(std::FILE* fichier, std::int64_t decalage, int origine) {
  return ::fseeko(fichier, static_cast<off_t>(decalage), origine) == 0;
}

std::optional<std::uint64_t> position_fichier(std::FILE* fichier) {
  const off_t p = ::ftello(fichier);
  if (p < 0) return std::nullopt;
  return static_cast<std::uint64_t>(p);
}

bool liens_symboliques_reconnus() { return true; }

// Paths are bytes here, and the program's texts UTF-8: only bytes that are not UTF-8 change.
std::string texte_chemin(const std::filesystem::path& chemin) { return texte::reparer_utf8(chemin.native()); }
std::filesystem::path chemin_texte(std::string_view utf8) { return std::filesystem::path(std::string(utf8)); }

std::optional<std::string> texte_chemin_exact(const std::filesystem::path& chemin) {
  if (!texte::est_utf8_valide(chemin.native())) return std::nullopt;
  return chemin.native();
}

}  // namespace vxg

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "shell/mise_a_jour/remplacement.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;
namespace {

// The entry with the system's text for errno as its last part (strerror's own words).
template <Erreur e, class... Valeurs>
std::unexpected<std::string> echec_systeme(const Valeurs&... valeurs) {
  const std::string raison = texte_errno(errno);
  return echec<e>(valeurs..., raison);
}

struct Descripteur {
  int fd = -1;
  ~Descripteur() {
    if (fd >= 0) ::close(fd);
  }
};

std::expected<void, std::string> preparer(const fs::path& executable, const fs::path& nouveau) {
  if (executable.parent_path() != nouveau.parent_path())
    return echec<Erreur::maj_hors_du_dossier>();
  struct stat ancien{};
  if (::stat(executable.c_str(), &ancien) != 0) return echec_systeme<Erreur::maj_fichier>(executable.string());
  Descripteur f{::open(nouveau.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) return echec_systeme<Erreur::maj_fichier>(nouveau.string());
  char entete[4]{};
  if (::read(f.fd, entete, sizeof entete) != 4 || std::memcmp(entete, "\x7f" "ELF", 4) != 0)
    return echec<Erreur::maj_pas_un_programme>();
  if (::fchmod(f.fd, ancien.st_mode & 07777) != 0) return echec_systeme<Erreur::maj_droits>();
  if (::fsync(f.fd) != 0) return echec_systeme<Erreur::maj_disque>();
  return {};
}

}  // namespace

std::expected<fs::path, std::string> executable_courant() {
  std::error_code ec;
  auto p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return echec<Erreur::programme_introuvable>(texte_erreur(ec));
  return p;
}

// The old program stays reachable at every moment: first a second name for it (a hard link, or a
// copy where the file system has none), then the new one takes the program's name in one rename.
std::expected<void, std::string> remplacer_executable(const fs::path& executable, const fs::path& nouveau) {
  const auto precedent = chemin_precedent(executable);
  auto pret = preparer(executable, nouveau);
  if (pret) {
    std::error_code ec;
    fs::remove(precedent, ec);
    if (::link(executable.c_str(), precedent.c_str()) != 0 &&
        !fs::copy_file(executable, precedent, fs::copy_options::overwrite_existing, ec))
      pret = echec<Erreur::maj_precedent_impossible>();
  }
  if (pret && ::rename(nouveau.c_str(), executable.c_str()) != 0) {
    pret = echec_systeme<Erreur::maj_remplacement>(executable.string());
    std::error_code ec;
    fs::remove(precedent, ec);
  }
  if (!pret) {
    std::error_code ec;
    fs::remove(nouveau, ec);
    return pret;
  }
  // The rename must reach the disk before the restart trusts it.
  Descripteur dossier{::open(executable.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dossier.fd >= 0) ::fsync(dossier.fd);
  return {};
}

std::expected<void, std::string> mettre_en_place(const fs::path& executable, const fs::path& telecharge) {
  return remplacer_executable(executable, telecharge);
}

}  // namespace vxg::shell

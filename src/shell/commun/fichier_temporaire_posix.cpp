/*
 * Manages a temporary file beside the executable through a POSIX descriptor. creer opens it,
 * ecrire adds chunks and fermer closes it; the destructor closes it if needed and deletes the file
 * if a path is still held.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shell/commun/fichier_temporaire.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;

std::expected<FichierTemporaire, std::string> FichierTemporaire::creer(const fs::path& executable) {
  std::string modele = (executable.parent_path() / ("." + executable.filename().string() + ".maj-XXXXXX")).string();
  // mkostemp replaces the six X in place, so `modele` then holds the real name. O_CLOEXEC keeps
  // the descriptor from programs started by exec.
  int fd = ::mkostemp(modele.data(), O_CLOEXEC);
  if (fd < 0) return std::unexpected("mise à jour : " + std::string(std::strerror(errno)) + " (" + modele + ")");
  return FichierTemporaire(fd, modele);
}

FichierTemporaire::~FichierTemporaire() {
  (void)fermer();
  if (!chemin_.empty()) ::unlink(chemin_.c_str());
}

std::expected<void, std::string> FichierTemporaire::ecrire(std::string_view morceau) {
  while (!morceau.empty()) {
    ssize_t n = ::write(static_cast<int>(poignee_), morceau.data(), morceau.size());
    // Interrupted before writing anything: the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::unexpected(std::string(std::strerror(errno)));
    morceau.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<void, std::string> FichierTemporaire::fermer() {
  if (poignee_ == aucune) return {};
  int r = ::close(static_cast<int>(poignee_));
  // Forgotten even when close fails, so the destructor does not close the number a second time.
  poignee_ = aucune;
  if (r != 0) return std::unexpected(std::string(std::strerror(errno)));
  return {};
}

}  // namespace vxg::shell

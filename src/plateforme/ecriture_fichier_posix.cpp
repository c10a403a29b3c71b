/*
 * Writes, flushes, closes and renames files through POSIX calls, returning errno as an error code.
 * An object owns its descriptor until fermer or a move resets it to `aucune`. The rename does not
 * flush contents: vider has to come before it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "plateforme/ecriture_fichier.hpp"

namespace vxg {
namespace {

std::error_code code_errno(int e) { return std::error_code(e, std::generic_category()); }

}  // namespace

std::expected<EcritureFichier, std::error_code> EcritureFichier::creer(const std::filesystem::path& chemin, bool prive) {
  // O_CLOEXEC is set in the open itself, leaving no moment when another thread's exec could pass
  // the descriptor on.
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, prive ? 0600 : 0666);
  if (fd < 0) return std::unexpected(code_errno(errno));
  return EcritureFichier(fd);
}

std::error_code EcritureFichier::ecrire(std::string_view octets) {
  while (!octets.empty()) {
    const ssize_t n = ::write(static_cast<int>(poignee_), octets.data(), octets.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return code_errno(errno);
    // Without this, a write that takes nothing would loop forever.
    if (n == 0) return code_errno(EIO);
    // A write may be partial: 4 bytes taken out of 10 leave 6 for the next round.
    octets.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::error_code EcritureFichier::vider() {
  if (::fsync(static_cast<int>(poignee_)) != 0) return code_errno(errno);
  return {};
}

std::error_code EcritureFichier::fermer() {
  if (poignee_ == aucune) return {};
  const int r = ::close(static_cast<int>(poignee_));
  // Reset even when close fails, so the destructor does not close a number that may have been
  // reused.
  poignee_ = aucune;
  if (r != 0) return code_errno(errno);
  return {};
}

std::error_code remplacer_fichier(const std::filesystem::path& source, const std::filesystem::path& cible) {
  if (::rename(source.c_str(), cible.c_str()) != 0) return code_errno(errno);
  return {};
}

}  // namespace vxg

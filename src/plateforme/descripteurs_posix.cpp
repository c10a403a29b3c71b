/*
 * Adds close-on-exec to the flags read from the descriptor, so that flags already set are kept.
 */
#include <fcntl.h>

#include <cerrno>

#include "plateforme/descripteurs.hpp"

namespace vxg {

std::error_code fermer_a_l_exec(std::intptr_t descripteur) {
  const int fd = static_cast<int>(descripteur);
  const int drapeaux = ::fcntl(fd, F_GETFD);
  if (drapeaux >= 0 && ::fcntl(fd, F_SETFD, drapeaux | FD_CLOEXEC) == 0) return {};
  return std::error_code(errno, std::system_category());
}

}  // namespace vxg

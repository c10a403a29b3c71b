#pragma once
// The programs the launcher starts (games, the browser, the restarted launcher) must not inherit
// its sockets and files: a game that kept the relay's listening socket would keep the port taken
// after the launcher closed.
#ifndef _WIN32
#include <fcntl.h>
#endif

namespace vxg {

// Marks a descriptor close-on-exec; false when the system refused.
inline bool fermer_a_l_exec(int descripteur) {
#ifndef _WIN32
  const int drapeaux = ::fcntl(descripteur, F_GETFD);
  return drapeaux >= 0 && ::fcntl(descripteur, F_SETFD, drapeaux | FD_CLOEXEC) == 0;
#else
  (void)descripteur;
  return true;
#endif
}

}  // namespace vxg

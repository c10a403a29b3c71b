#pragma once
// The programs the launcher starts (games, the browser, the restarted launcher) must not inherit
// its sockets and files: a game that kept the relay's listening socket would keep the port taken
// after the launcher closed.
#include <cstdint>
#include <system_error>

namespace vxg {

// Marks a descriptor (a socket's handle on Windows) close-on-exec, or not inheritable; the
// system's error when it refused.
std::error_code fermer_a_l_exec(std::intptr_t descripteur);

}  // namespace vxg

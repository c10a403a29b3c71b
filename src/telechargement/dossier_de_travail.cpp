/*
 * Runs a function on a new thread moved into the given folder, and waits for it. The thread writes
 * its result or exception into the caller's locals, captured by reference, so the join must come
 * before they are read.
 */
#include "telechargement/dossier_de_travail.hpp"

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>

namespace vxg::telechargement {

std::expected<void, std::string> dans_dossier(const std::filesystem::path& dossier,
                                              const std::function<std::expected<void, std::string>()>& travail) {
  std::expected<void, std::string> resultat;
  std::exception_ptr exception;
  std::thread fil([&] {
    try {
      // CLONE_FS gives this thread its own working folder, so chdir cannot disturb other threads.
      if (unshare(CLONE_FS) != 0 || chdir(dossier.c_str()) != 0) {
        resultat = std::unexpected(std::string(std::strerror(errno)));
        return;
      }
      resultat = travail();
    } catch (...) {
      // An exception escaping a thread's function would end the process through std::terminate, so
      // it is stored here and rethrown after the join.
      exception = std::current_exception();
    }
  });
  fil.join();
  if (exception) std::rethrow_exception(exception);
  return resultat;
}

}  // namespace vxg::telechargement

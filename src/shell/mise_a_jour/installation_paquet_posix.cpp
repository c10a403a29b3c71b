#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/mise_a_jour/installation_paquet.hpp"

extern char** environ;

namespace vxg::shell {
namespace fs = std::filesystem;
namespace {

// The replacement is a new file in the folder renamed over the old one: the folder must take new
// entries, and in a sticky folder only the file's or the folder's owner may rename over it. As
// root access() says yes, which is right: root can do it.
bool dossier_inscriptible(const fs::path& executable) {
  const fs::path dossier = executable.parent_path();
  if (::access(dossier.c_str(), W_OK | X_OK) != 0) return false;
  struct stat d{}, f{};
  if (::stat(dossier.c_str(), &d) != 0 || ::stat(executable.c_str(), &f) != 0) return false;
  const uid_t moi = ::geteuid();
  return (d.st_mode & S_ISVTX) == 0 || moi == 0 || f.st_uid == moi || d.st_uid == moi;
}

// `dpkg-query -S` names the package that shipped a path, and fails for any other path or where
// there is no dpkg. Its argument is a pattern: a path holding pattern characters is not ours.
bool installe_par_paquet(const fs::path& executable) {
  const std::string chemin = executable.string();
  if (chemin.find_first_of("*?[\\") != std::string::npos) return false;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  char nom[] = "dpkg-query", option[] = "-S";
  char* argv[] = {nom, option, const_cast<char*>(chemin.c_str()), nullptr};
  pid_t pid = 0;
  const int r = posix_spawnp(&pid, nom, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return false;
  int statut = 0;
  while (::waitpid(pid, &statut, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

}  // namespace

FaitsInstallation lire_faits_installation(const fs::path& executable) {
  return {.installe_par_paquet = installe_par_paquet(executable), .dossier_inscriptible = dossier_inscriptible(executable)};
}

}  // namespace vxg::shell

// The POSIX side of the relay tests' fixtures: a child process read line by line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "outils_test.hpp"

// The child is started with this same environment, so it sees the variables of the test process.
extern char** environ;

namespace vxg::test {

Processus::Processus(const std::string& programme, const std::vector<std::string>& arguments,
                     const std::string& dossier) {
  // Both ends close on exec, so the child keeps only the copy that dup2 places on descriptor 1,
  // which loses that flag.
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  if (!dossier.empty()) posix_spawn_file_actions_addchdir_np(&actions, dossier.c_str());
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(programme.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, programme.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up its writing end; while it stayed open, reading would never meet the end of
  // the output after the child exits.
  close(tube[1]);
  sortie_ = tube[0];
}

Processus::~Processus() {
  if (pid_ > 0) {
    // The signal must come before the wait, which has no time limit. If attendre() already ran,
    // pid_ is -1 and no signal goes to a number the system may have reused.
    kill(pid_, SIGTERM);
    attendre();
  }
  if (sortie_ >= 0) close(sortie_);
}

std::optional<std::string> Processus::ligne(std::chrono::milliseconds delai) {
  auto limite = std::chrono::steady_clock::now() + delai;
  while (true) {
    auto fin = tampon_.find('\n');
    if (fin != std::string::npos) {
      std::string l = tampon_.substr(0, fin);
      tampon_.erase(0, fin + 1);
      return l;
    }
    // The deadline is fixed at entry, so output arriving in pieces does not extend it. Text
    // without a newline stays in tampon_ for the next call.
    auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    if (reste.count() <= 0) return std::nullopt;
    pollfd p{sortie_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(reste.count())) <= 0) return std::nullopt;
    char t[4096];
    ssize_t n = read(sortie_, t, sizeof t);
    if (n <= 0) return std::nullopt;
    tampon_.append(t, static_cast<std::size_t>(n));
  }
}

int Processus::attendre() {
  if (pid_ <= 0) return -1;
  int statut = 0;
  if (waitpid(pid_, &statut, 0) != pid_) statut = -1;
  pid_ = -1;
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

}  // namespace vxg::test

// A restart replaces the process: the children it leaves must be gone (no zombie of the new image),
// its descriptors closed (the relay's port free), and the new image must get the arguments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>

#include "plateforme/erreur_systeme.hpp"
#include "plateforme/remplacement_processus.hpp"

namespace vxg {
namespace {

namespace fs = std::filesystem;

// Runs `corps` in a child process (finir_enfants closes descriptors and reaps children: not in the
// test runner's own process) and answers its exit code, or -1 when it did not exit normally.
int dans_un_enfant(const std::function<int()>& corps) {
  const pid_t p = ::fork();
  if (p == 0) ::_exit(corps());
  int statut = 0;
  if (p < 0 || ::waitpid(p, &statut, 0) != p || !WIFEXITED(statut)) return -1;
  return WEXITSTATUS(statut);
}

// Exit codes of the child, so that a failure says which check broke.
enum Verdict : int { ok = 0, enfant_restant = 10, descripteur_ouvert = 11, sortie_non_propre = 12, echec_seam = 13 };

bool plus_aucun_enfant() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(FinProcessus, LesEnfantsPartentDEuxMemesQuandLeursCanauxFerment) {
  const fs::path marque = fs::temp_directory_path() / ("vxg-fin-propre-" + std::to_string(::getpid()));
  fs::remove(marque);
  const int verdict = dans_un_enfant([&] {
    int canal[2];
    if (::pipe(canal) != 0) return int(echec_seam);
    // Waits for the end of its channel, then writes what it held: what the web engine's helpers do.
    if (::fork() == 0) {
      ::close(canal[1]);
      char c;
      while (::read(canal[0], &c, 1) > 0) {
      }
      const int fd = ::open(marque.c_str(), O_CREAT | O_WRONLY, 0600);
      ::_exit(fd >= 0 ? 0 : 1);
    }
    ::close(canal[0]);
    const int garde = ::open("/dev/null", O_RDONLY);
    if (!finir_enfants()) return int(echec_seam);
    if (!plus_aucun_enfant()) return int(enfant_restant);
    if (::fcntl(canal[1], F_GETFD) != -1 || ::fcntl(garde, F_GETFD) != -1) return int(descripteur_ouvert);
    // Had the channel stayed open, the helper would have been ended by a signal before writing.
    return fs::exists(marque) ? int(ok) : int(sortie_non_propre);
  });
  EXPECT_EQ(verdict, ok);
  fs::remove(marque);
}

TEST(FinProcessus, LesEnfantsQuiSAttardentSontTerminesPuisTues) {
  const int verdict = dans_un_enfant([] {
    if (::fork() == 0) {  // obeys SIGTERM
      ::pause();
      ::_exit(0);
    }
    if (::fork() == 0) {  // ignores it: only SIGKILL ends it
      std::signal(SIGTERM, SIG_IGN);
      for (;;) ::pause();
    }
    if (!finir_enfants()) return int(echec_seam);
    return plus_aucun_enfant() ? int(ok) : int(enfant_restant);
  });
  EXPECT_EQ(verdict, ok);
}

TEST(FinProcessus, RemplacerLeProcessusDonneLesArguments) {
  const int code = dans_un_enfant([] {
    auto r = remplacer_processus("/bin/sh", {"sh", "-c", "exit $(($# + 40))", "sh", "un", "deux"});
    return r ? 1 : 2;  // reached only when the image was not replaced
  });
  EXPECT_EQ(code, 42);
}

TEST(FinProcessus, RemplacementImpossibleDitPourquoi) {
  const auto r = remplacer_processus("/nonexistent/vexora-games", {"vexora-games"});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), texte_errno(ENOENT));
}

}  // namespace
}  // namespace vxg

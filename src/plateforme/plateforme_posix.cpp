#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "plateforme/fenetre_navigateur.hpp"
#include "plateforme/plateforme.hpp"
#include "texte/utf8.hpp"

namespace vxg {
namespace {

// An environment value usable as a path: set, non-empty and valid UTF-8.
std::optional<std::string> variable(const char* nom) {
  const char* v = std::getenv(nom);
  if (v == nullptr || !texte::est_utf8_valide(v)) return std::nullopt;
  return std::string(v);
}

// What the started program gets besides its arguments: standard input, output and error only,
// whatever descriptors this process or its libraries forgot to mark, and the usual descriptor
// limit (programs that walk every possible descriptor slow down with the raised one). Runs between
// fork and exec: system calls only.
void preparer_enfant() {
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    // Kernels before 5.11: mark them one by one.
    rlimit l{};
    const long fin = ::getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur != RLIM_INFINITY ? static_cast<long>(l.rlim_cur) : 65536;
    for (long fd = 3; fd < fin; ++fd) ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  }
  rlimit l{};
  if (::getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur > limite_descripteurs_enfants) {
    l.rlim_cur = limite_descripteurs_enfants;
    ::setrlimit(RLIMIT_NOFILE, &l);
  }
}

// What the two forked processes report through the pipe: the started program's pid (from the
// middle one) and, when the program could not start, errno (from the program's own process).
// Each message is written whole in one write, which a pipe keeps whole.
struct Message {
  int genre;  // genre_pid or genre_erreur
  int valeur;
};
constexpr int genre_pid = 0;
constexpr int genre_erreur = 1;

void signaler(int tube, int genre, int valeur) {
  const Message m{genre, valeur};
  (void)!write(tube, &m, sizeof m);
}

// Runs argv detached: a double fork so the program is adopted by init (no zombie, survives us).
// The program's pid on success.
std::expected<pid_t, std::string> lancer_detache(const std::vector<std::string>& argv,
                                                 const std::filesystem::path* dossier) {
  // Built before fork: the child of a threaded process should not allocate.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return echec<Erreur::systeme>(texte_errno(errno));
  pid_t pid = fork();
  if (pid < 0) {
    int e = errno;
    close(tube[0]);
    close(tube[1]);
    return echec<Erreur::systeme>(texte_errno(e));
  }
  if (pid == 0) {
    close(tube[0]);
    setsid();
    pid_t petit = fork();
    if (petit > 0) signaler(tube[1], genre_pid, petit);
    if (petit != 0) _exit(petit < 0 ? 1 : 0);
    if (dossier != nullptr && chdir(dossier->c_str()) != 0) {
      signaler(tube[1], genre_erreur, errno);
      _exit(127);
    }
    preparer_enfant();  // the error pipe is close-on-exec already: it still reports a failed exec
    execvp(args[0], args.data());
    signaler(tube[1], genre_erreur, errno);
    _exit(127);
  }
  close(tube[1]);
  int statut = 0;
  while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
  }
  // Until both writers are gone: the middle process has exited, the program has run exec or failed.
  std::optional<pid_t> programme;
  std::optional<int> erreur;
  Message m{};
  for (;;) {
    const ssize_t lu = read(tube[0], &m, sizeof m);
    if (lu < 0 && errno == EINTR) continue;
    if (lu != static_cast<ssize_t>(sizeof m)) break;
    if (m.genre == genre_pid) programme = m.valeur;
    if (m.genre == genre_erreur) erreur = m.valeur;
  }
  close(tube[0]);
  if (erreur) return echec<Erreur::systeme>(texte_errno(*erreur));
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0 || !programme) return echec<Erreur::fork>();
  return *programme;
}

// The game is not our child (init adopted it): it is followed through a pidfd, which names this
// very process even once its pid is reused and which becomes readable when it ends, zombie or
// not. Kernels before 5.3 have none: kill(pid, 0) then, which a reused pid can fool.
class ProcessusPosix : public Processus {
public:
  explicit ProcessusPosix(pid_t pid) : pid_(pid) {
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));  // close-on-exec by default
    if (pidfd_ < 0 && errno == ESRCH) fini_ = true;
  }
  ~ProcessusPosix() override {
    if (pidfd_ >= 0) ::close(pidfd_);
  }
  ProcessusPosix(const ProcessusPosix&) = delete;
  ProcessusPosix& operator=(const ProcessusPosix&) = delete;

  std::uint64_t identifiant() const override { return static_cast<std::uint64_t>(pid_); }

  bool en_cours() const override {
    if (fini_) return false;
    bool court;
    if (pidfd_ >= 0) {
      pollfd p{pidfd_, POLLIN, 0};
      int r;
      while ((r = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
      }
      court = r == 0;
    } else {
      court = ::kill(pid_, 0) == 0 || errno == EPERM;
    }
    if (!court) fini_ = true;
    return court;
  }

private:
  pid_t pid_;
  int pidfd_ = -1;
  mutable std::atomic<bool> fini_ = false;
};

class PlateformeSysteme : public Plateforme {
public:
  std::expected<std::filesystem::path, std::string> dossier_applications_locales() const override {
    if (auto xdg = variable("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
      return std::filesystem::path(*xdg);
    if (auto home = variable("HOME"); home && !home->empty())
      return std::filesystem::path(*home) / ".local" / "share";
    return echec<Erreur::dossier_personnel>();
  }

  std::filesystem::path dossier_profil() const override {
    auto v = variable("HOME");
    if (!v || v->empty()) return ".";
    return std::filesystem::path(*v);
  }

  std::expected<void, std::string> ouvrir_adresse(const std::string& adresse) override {
    if (auto lance = lancer_detache({"xdg-open", adresse}, nullptr); !lance) return std::unexpected(lance.error());
    return {};
  }

  std::expected<void, std::string> ouvrir_dossier(const std::filesystem::path& dossier) override {
    if (auto lance = lancer_detache({"xdg-open", dossier.string()}, nullptr); !lance)
      return std::unexpected(lance.error());
    return {};
  }

  std::expected<std::unique_ptr<Processus>, std::string> demarrer(const std::filesystem::path& programme,
                                                                  const std::filesystem::path& dossier) override {
    // The absolute path keeps execvp from searching PATH for a relative name.
    auto pid = lancer_detache({std::filesystem::absolute(programme).string()}, &dossier);
    if (!pid) return std::unexpected(pid.error());
    return std::make_unique<ProcessusPosix>(*pid);
  }
};

}  // namespace

std::optional<std::uint64_t> relever_limite_descripteurs() {
  rlimit l{};
  if (::getrlimit(RLIMIT_NOFILE, &l) != 0) return std::nullopt;
  if (l.rlim_cur < l.rlim_max) {
    l.rlim_cur = l.rlim_max;
    (void)::setrlimit(RLIMIT_NOFILE, &l);
  }
  return limite_descripteurs();
}

std::optional<std::uint64_t> limite_descripteurs() {
  rlimit l{};
  if (::getrlimit(RLIMIT_NOFILE, &l) != 0) return std::nullopt;
  if (l.rlim_cur == RLIM_INFINITY) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(l.rlim_cur);
}

std::uint64_t identifiant_processus_courant() { return static_cast<std::uint64_t>(::getpid()); }

std::unique_ptr<Plateforme> plateforme_systeme() { return std::make_unique<PlateformeSysteme>(); }

}  // namespace vxg

namespace vxg {

std::expected<void, std::string> ouvrir_fenetre_navigateur(Plateforme& plateforme, const std::string& adresse,
                                                          const std::filesystem::path& profil) {
  const auto chemins = variable("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  for (const char* nom : {"chromium", "chromium-browser", "google-chrome", "google-chrome-stable"}) {
    std::string_view reste = chemins;
    while (!reste.empty()) {
      auto fin = reste.find(':');
      std::string_view dossier = reste.substr(0, fin);
      reste = fin == std::string_view::npos ? std::string_view{} : reste.substr(fin + 1);
      if (dossier.empty()) continue;
      const auto programme = std::filesystem::path(dossier) / nom;
      if (::access(programme.c_str(), X_OK) != 0) continue;
      auto lance = lancer_detache({programme.string(), "--app=" + adresse, "--user-data-dir=" + profil.string(),
                                   "--no-first-run", "--no-default-browser-check"},
                                  nullptr);
      if (lance) return {};
    }
  }
  return plateforme.ouvrir_adresse(adresse);
}

}  // namespace vxg

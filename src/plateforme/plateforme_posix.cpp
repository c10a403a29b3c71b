#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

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

// Runs argv detached: a double fork so the program is adopted by init (no zombie, survives us).
std::expected<void, std::string> lancer_detache(const std::vector<std::string>& argv,
                                                const std::filesystem::path* dossier) {
  // Built before fork: the child of a threaded process should not allocate.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return std::unexpected(std::string(std::strerror(errno)));
  pid_t pid = fork();
  if (pid < 0) {
    int e = errno;
    close(tube[0]);
    close(tube[1]);
    return std::unexpected(std::string(std::strerror(e)));
  }
  if (pid == 0) {
    close(tube[0]);
    setsid();
    pid_t petit = fork();
    if (petit != 0) _exit(petit < 0 ? 1 : 0);
    if (dossier != nullptr && chdir(dossier->c_str()) != 0) {
      int e = errno;
      (void)!write(tube[1], &e, sizeof e);
      _exit(127);
    }
    preparer_enfant();  // the error pipe is close-on-exec already: it still reports a failed exec
    execvp(args[0], args.data());
    int e = errno;
    (void)!write(tube[1], &e, sizeof e);
    _exit(127);
  }
  close(tube[1]);
  int statut = 0;
  while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
  }
  int erreur = 0;
  ssize_t lu;
  while ((lu = read(tube[0], &erreur, sizeof erreur)) < 0 && errno == EINTR) {
  }
  close(tube[0]);
  if (lu == static_cast<ssize_t>(sizeof erreur)) return std::unexpected(std::string(std::strerror(erreur)));
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return std::unexpected(std::string("fork"));
  return {};
}

class PlateformeSysteme : public Plateforme {
public:
  std::expected<std::filesystem::path, std::string> dossier_applications_locales() const override {
    if (auto xdg = variable("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
      return std::filesystem::path(*xdg);
    if (auto home = variable("HOME"); home && !home->empty())
      return std::filesystem::path(*home) / ".local" / "share";
    return std::unexpected(std::string("dossier personnel introuvable (HOME)"));
  }

  std::filesystem::path dossier_profil() const override {
    auto v = variable("HOME");
    if (!v || v->empty()) return ".";
    return std::filesystem::path(*v);
  }

  std::expected<void, std::string> ouvrir_adresse(const std::string& adresse) override {
    return lancer_detache({"xdg-open", adresse}, nullptr);
  }

  std::expected<void, std::string> ouvrir_dossier(const std::filesystem::path& dossier) override {
    return lancer_detache({"xdg-open", dossier.string()}, nullptr);
  }

  std::expected<void, std::string> demarrer(const std::filesystem::path& programme,
                                            const std::filesystem::path& dossier) override {
    // The absolute path keeps execvp from searching PATH for a relative name.
    return lancer_detache({std::filesystem::absolute(programme).string()}, &dossier);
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

std::unique_ptr<Plateforme> plateforme_systeme() { return std::make_unique<PlateformeSysteme>(); }

}  // namespace vxg

/*
 * Readies this process for its replacement, then replaces it in place. finir_enfants lists the
 * children, closes the descriptors above 2 and polls until the listed children are gone;
 * remplacer_processus then calls execv. The first must come before the second, as exec keeps the
 * process's children. Files and sockets this process had open are not usable after finir_enfants.
 */
#include <linux/close_range.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "plateforme/remplacement_processus.hpp"

namespace vxg {
namespace {

// Time the helpers get to write what they hold once their channels close, then to obey SIGTERM.
constexpr auto attente_avant_fin = std::chrono::seconds(2);
// Counted from the same start as the wait above, not added to it: SIGTERM after 2 s, SIGKILL after
// 4 s, so about 2 s to obey.
constexpr auto attente_avant_arret_force = std::chrono::seconds(4);
constexpr auto pas_attente = std::chrono::milliseconds(10);

// This process's children, read from /proc (the field after the parenthesised name is the state,
// then the parent).
std::vector<pid_t> enfants() {
  std::vector<pid_t> trouves;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    pid_t pid = std::atoi(e.path().filename().c_str());
    if (pid <= 0) continue;
    std::ifstream stat(e.path() / "stat");
    std::string ligne;
    if (!std::getline(stat, ligne) || ligne.rfind(')') == std::string::npos) continue;
    // The name may itself hold parentheses, hence the search for the last one: "42 (a) b) S 17"
    // leaves "S 17".
    std::istringstream reste(ligne.substr(ligne.rfind(')') + 2));
    char etat = 0;
    pid_t parent = 0;
    if (reste >> etat >> parent && parent == ::getpid()) trouves.push_back(pid);
  }
  return trouves;
}

}  // namespace

std::expected<void, std::string> finir_enfants() {
  const std::vector<pid_t> liste = enfants();
  ::close_range(3, ~0U, 0);
  const auto debut = std::chrono::steady_clock::now();
  bool termine = false;
  for (pid_t p : liste) {
    // 0 means still running; the pid once reaped, or -1 when there is nothing to wait for, ends
    // the loop.
    while (::waitpid(p, nullptr, WNOHANG) == 0) {
      const auto ecoule = std::chrono::steady_clock::now() - debut;
      if (!termine && ecoule > attente_avant_fin) {
        for (pid_t q : liste) ::kill(q, SIGTERM);
        termine = true;
      }
      if (ecoule > attente_avant_arret_force) {
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(pas_attente);
    }
  }
  return {};
}

std::expected<void, std::string> remplacer_processus(const std::filesystem::path& programme,
                                                     const std::vector<std::string>& arguments) {
  // execv takes non-const pointers; argv points into these copies, which must stay unchanged until
  // the call.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(programme.c_str(), argv.data());
  return echec<Erreur::systeme>(texte_errno(errno));
}

}  // namespace vxg

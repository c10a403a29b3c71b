// The POSIX side of the test helpers: temporary folders, the shell, other users and small disks.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "outils_essai.hpp"

namespace fs = std::filesystem;

namespace vxg::essai {

DossierTemporaire::DossierTemporaire() {
  std::string modele = (fs::temp_directory_path() / "vxg-essai-XXXXXX").string();
  if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp");
  chemin_ = modele;
}

std::string guillemets(const std::string& mot) {
  std::string r = "'";
  for (char c : mot) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

int executer(const std::string& ligne) {
  int statut = std::system(ligne.c_str());
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

namespace {

// `travail` in a forked child once `preparer` succeeded; its text comes back through a pipe.
std::string dans_un_enfant(const std::function<bool()>& preparer, const char* echec,
                           const std::function<std::string()>& travail) {
  int tube[2];
  if (pipe(tube) != 0) return "pipe";
  pid_t pid = fork();
  if (pid < 0) return "fork";
  if (pid == 0) {
    close(tube[0]);
    std::string texte = echec;
    if (preparer()) {
      try {
        texte = travail();
      } catch (const std::exception& e) {
        texte = std::string("exception : ") + e.what();
      }
    }
    (void)!write(tube[1], texte.data(), texte.size());
    _exit(0);
  }
  close(tube[1]);
  std::string texte;
  char tampon[512];
  for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) texte.append(tampon, static_cast<std::size_t>(n));
  close(tube[0]);
  int statut = 0;
  waitpid(pid, &statut, 0);
  return texte;
}

}  // namespace

std::string en_tant_que_nobody(const std::function<std::string()>& travail) {
  return dans_un_enfant([] { return setgid(65534) == 0 && setuid(65534) == 0; }, "setuid", travail);
}

std::string sur_petit_disque(const fs::path& dossier, std::size_t octets, const std::function<std::string()>& travail) {
  return dans_un_enfant(
      [&] {
        // A mount namespace of its own: the disk disappears with the child, whatever happens.
        const std::string options = "size=" + std::to_string(octets);
        return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", dossier.c_str(), "tmpfs", 0, options.c_str()) == 0;
      },
      texte_sans_petit_disque, travail);
}

}  // namespace vxg::essai

// Start-up benchmark, measured from outside: the time from starting a program until its window
// shows the front end's rose (#ff2d6b) on the X display, then the PSS of its whole process tree
// (the program and its web processes) after 5 s of idling. Five runs each of the program and of
// a minimal WebKitGTK window (the floor); medians and their ratio.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using horloge = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int essais = 5;
constexpr auto repos = std::chrono::seconds(5);
constexpr auto delai_max = std::chrono::seconds(60);
// Where the windows' top strip is on the 1600 × 1000 screen (1320 × 840, centred).
constexpr int x0 = 140, y0 = 80, largeur = 1320, hauteur = 52;

bool rose_visible(Display* d) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), x0, y0, largeur, hauteur, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  int trouves = 0;
  for (int y = 0; y < hauteur && trouves < 12; ++y)
    for (int x = 0; x < largeur && trouves < 12; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (std::abs(r - 0xff) <= 10 && std::abs(g - 0x2d) <= 10 && std::abs(b - 0x6b) <= 10) ++trouves;
    }
  XDestroyImage(image);
  return trouves >= 12;
}

std::map<pid_t, pid_t> parents() {
  std::map<pid_t, pid_t> r;
  for (const auto& e : fs::directory_iterator("/proc")) {
    pid_t pid = std::atoi(e.path().filename().c_str());
    if (pid <= 0) continue;
    std::ifstream f(e.path() / "stat");
    std::string ligne;
    if (!std::getline(f, ligne)) continue;
    auto fin = ligne.rfind(')');
    if (fin == std::string::npos) continue;
    std::istringstream reste(ligne.substr(fin + 2));
    char etat;
    pid_t ppid;
    if (reste >> etat >> ppid) r[pid] = ppid;
  }
  return r;
}

std::set<pid_t> arbre(pid_t racine) {
  auto p = parents();
  std::set<pid_t> r{racine};
  for (bool ajout = true; ajout;) {
    ajout = false;
    for (auto [pid, ppid] : p)
      if (r.count(ppid) && !r.count(pid)) ajout = r.insert(pid).second;
  }
  return r;
}

long pss_ko(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string ligne; std::getline(f, ligne);)
    if (ligne.rfind("Pss:", 0) == 0) return std::atol(ligne.c_str() + 4);
  return 0;
}

struct Mesure {
  double affichage_ms;
  double pss_mo;
  int processus;
};

std::optional<Mesure> mesurer(Display* d, const std::vector<std::string>& commande) {
  while (rose_visible(d)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto debut = horloge::now();
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    std::vector<char*> argv;
    for (const auto& a : commande) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::optional<Mesure> m;
  while (horloge::now() - debut < delai_max) {
    if (rose_visible(d)) {
      double ms = std::chrono::duration<double, std::milli>(horloge::now() - debut).count();
      std::this_thread::sleep_for(repos);
      long total = 0;
      auto tous = arbre(pid);
      for (pid_t p : tous) total += pss_ko(p);
      m = Mesure{ms, total / 1024.0, static_cast<int>(tous.size())};
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto tous = arbre(pid);
  kill(-pid, SIGKILL);
  for (pid_t p : tous) kill(p, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return m;
}

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage : mesurer-demarrage PROGRAMME FENETRE_VIDE\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "pas d'affichage (DISPLAY)\n");
    return 1;
  }
  struct Cible {
    const char* nom;
    std::vector<std::string> commande;
    std::vector<double> ms, mo;
    int processus = 0;
  };
  Cible cibles[] = {{"vexora-games", {argv[1]}, {}, {}}, {"fenetre-vide (plancher)", {argv[2]}, {}, {}}};
  // Alternate the two so that a slow phase of the machine weighs on both alike.
  for (int i = 0; i < essais; ++i)
    for (auto& c : cibles) {
      auto m = mesurer(d, c.commande);
      if (!m) {
        std::fprintf(stderr, "%s : rien d'affiché en %lld s\n", c.nom, static_cast<long long>(delai_max.count()));
        return 1;
      }
      c.ms.push_back(m->affichage_ms);
      c.mo.push_back(m->pss_mo);
      c.processus = m->processus;
      std::fprintf(stderr, "  essai %d %-24s %8.0f ms %8.1f Mo (%d processus)\n", i + 1, c.nom, m->affichage_ms,
                   m->pss_mo, m->processus);
    }
  std::printf("\n%-26s %22s %26s\n", "", "premier affichage (ms)", "PSS au repos après 5 s (Mo)");
  for (auto& c : cibles)
    std::printf("%-26s %22.0f %26.1f\n", c.nom, mediane(c.ms), mediane(c.mo));
  std::printf("%-26s %22.2f %26.2f\n", "rapport", mediane(cibles[0].ms) / mediane(cibles[1].ms),
              mediane(cibles[0].mo) / mediane(cibles[1].mo));
  std::printf("(médianes de %d essais ; rapport = programme / plancher)\n", essais);
  XCloseDisplay(d);
  return 0;
}

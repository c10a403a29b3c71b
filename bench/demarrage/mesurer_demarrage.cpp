// Start-up benchmark, measured from outside: the time from starting a program until its window
// shows a given screen on the X display (reached by clicks as soon as each screen on the way shows)
// and the CPU time its process tree (the program and its web processes) spent until then, then the
// tree's PSS (and private memory) after 5 s of idling, then the CPU it burns over the next 5 s.
// Rounds of the minimal WebKitGTK window (the floor) followed by each screen of the program; medians
// and their ratio to the floor, and for a screen reached through clicks, to the minimal window
// reached through as many clicks.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

constexpr auto repos = std::chrono::seconds(5);
constexpr auto fenetre_cpu = std::chrono::seconds(5);
constexpr auto delai_max = std::chrono::seconds(60);
// The windows (1320 × 840) are centred on the 1600 × 1000 screen: zones are given from their corner.
constexpr int ox = 140, oy = 80;

struct Zone {
  int x, y, largeur, hauteur;
  unsigned couleur;  // 0xRRGGBB
  int minimum = 12;  // pixels of that colour (±10 per channel) that make the zone "shown"
};

struct Etape {
  Zone attendue;
  std::optional<std::pair<int, int>> clic;  // where to click once the zone shows
};

struct Ecran {
  std::string nom;
  bool connecte;  // started in the home where a session is open
  std::vector<Etape> etapes;
};

constexpr Zone haut{0, 0, 1320, 52, 0xff2d6b};

bool zone_visible(Display* d, const Zone& z) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), ox + z.x, oy + z.y, z.largeur, z.hauteur, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const int cr = (z.couleur >> 16) & 0xff, cg = (z.couleur >> 8) & 0xff, cb = z.couleur & 0xff;
  int trouves = 0;
  for (int y = 0; y < z.hauteur && trouves < z.minimum; ++y)
    for (int x = 0; x < z.largeur && trouves < z.minimum; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (std::abs(r - cr) <= 10 && std::abs(g - cg) <= 10 && std::abs(b - cb) <= 10) ++trouves;
    }
  XDestroyImage(image);
  return trouves >= z.minimum;
}

void cliquer(Display* d, int x, int y) {
  XTestFakeMotionEvent(d, -1, ox + x, oy + y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  // The pointer then leaves the window, so that no hover effect is part of the idle figures.
  XTestFakeMotionEvent(d, -1, 5, 5, CurrentTime);
  XFlush(d);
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

// PSS, and the private part alone: PSS shares the libraries' pages with every other WebKit process
// of the machine, so it moves with what else runs; private pages are the tree's own.
struct Memoire {
  long pss_ko = 0, prive_ko = 0;
};

Memoire memoire(pid_t pid) {
  Memoire m;
  std::ifstream f("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string ligne; std::getline(f, ligne);) {
    if (ligne.rfind("Pss:", 0) == 0) m.pss_ko = std::atol(ligne.c_str() + 4);
    if (ligne.rfind("Private_Clean:", 0) == 0 || ligne.rfind("Private_Dirty:", 0) == 0)
      m.prive_ko += std::atol(ligne.c_str() + 14);
  }
  return m;
}

// User and system clock ticks of each process of the tree.
std::map<pid_t, long> tics(const std::set<pid_t>& tous) {
  std::map<pid_t, long> r;
  for (pid_t pid : tous) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string ligne;
    if (!std::getline(f, ligne) || ligne.rfind(')') == std::string::npos) continue;
    std::istringstream reste(ligne.substr(ligne.rfind(')') + 2));
    std::string champ;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && reste >> champ; ++i) {
      if (i == 14) utime = std::atol(champ.c_str());
      if (i == 15) stime = std::atol(champ.c_str());
    }
    r[pid] = utime + stime;
  }
  return r;
}

// CPU time the tree's threads have run, in ms (the scheduler's own count, in nanoseconds): the work
// a start costs, beside the time it takes.
double cpu_arbre_ms(const std::set<pid_t>& tous) {
  double ns = 0;
  for (pid_t pid : tous) {
    std::error_code e;
    for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", e)) {
      std::ifstream f(t.path() / "schedstat");
      double n = 0;
      if (f >> n) ns += n;
    }
  }
  return ns / 1e6;
}

struct Mesure {
  std::string etapes;  // when each screen on the way showed, in ms
  double affichage_ms;
  double cpu_affichage_ms;  // CPU the tree had used when the screen showed
  double depuis_clic_ms;  // from the last click to the screen (a tab switch); the whole time for one step
  double pss_mo;
  double prive_mo;
  double cpu_pct;
  int processus;
};

std::optional<Mesure> mesurer(Display* d, const std::vector<std::string>& commande, const std::string& maison,
                              const std::vector<Etape>& etapes, bool affichage_seul, bool clic_au_repos) {
  while (zone_visible(d, haut)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto debut = horloge::now();
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    setenv("HOME", maison.c_str(), 1);
    setenv("XDG_DATA_HOME", (maison + "/donnees").c_str(), 1);
    std::vector<char*> argv;
    for (const auto& a : commande) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::optional<Mesure> m;
  size_t etape = 0;
  std::string vus;
  double precedent_ms = 0;
  // Time spent waiting for the window to settle before a click, left out of every figure.
  double attente_ms = 0;
  const auto ecoule_ms = [&] { return std::chrono::duration<double, std::milli>(horloge::now() - debut).count() - attente_ms; };
  while (horloge::now() - debut < delai_max) {
    if (zone_visible(d, etapes[etape].attendue)) {
      double ms = ecoule_ms();
      const double cpu = cpu_arbre_ms(arbre(pid));
      if (auto c = etapes[etape].clic) {
        if (clic_au_repos) {
          const auto avant = horloge::now();
          std::this_thread::sleep_for(std::chrono::milliseconds(1500));
          attente_ms += std::chrono::duration<double, std::milli>(horloge::now() - avant).count();
        }
        cliquer(d, c->first, c->second);
      }
      vus += (vus.empty() ? "" : " → ") + std::to_string(std::lround(ms));
      if (++etape < etapes.size()) {
        precedent_ms = ecoule_ms();
        continue;
      }
      if (affichage_seul) {
        m = Mesure{vus, ms, cpu, ms - precedent_ms, 0, 0, 0, static_cast<int>(arbre(pid).size())};
        break;
      }
      std::this_thread::sleep_for(repos);
      auto tous = arbre(pid);
      Memoire total;
      for (pid_t p : tous) {
        auto m = memoire(p);
        total.pss_ko += m.pss_ko;
        total.prive_ko += m.prive_ko;
        if (std::getenv("VXG_BANC_DETAIL")) {
          std::ifstream f("/proc/" + std::to_string(p) + "/comm");
          std::string nom;
          std::getline(f, nom);
          std::fprintf(stderr, "      %-20s PSS %7.1f Mo, privé %7.1f Mo\n", nom.c_str(), m.pss_ko / 1024.0, m.prive_ko / 1024.0);
        }
      }
      auto avant = tics(tous);
      std::this_thread::sleep_for(fenetre_cpu);
      long consommes = 0;
      for (auto [p, t] : tics(tous))
        if (avant.count(p)) consommes += t - avant[p];
      double pct = 100.0 * consommes / sysconf(_SC_CLK_TCK) / std::chrono::duration<double>(fenetre_cpu).count();
      m = Mesure{vus, ms, cpu, ms - precedent_ms, total.pss_ko / 1024.0, total.prive_ko / 1024.0, pct, static_cast<int>(tous.size())};
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto tous = arbre(pid);
  kill(-pid, SIGKILL);
  for (pid_t p : tous) kill(p, SIGKILL);
  waitpid(pid, nullptr, 0);
  // The next start waits until the whole tree has gone (the engine's processes free hundreds of
  // megabytes as they die), else it would pay for that teardown.
  for (auto fin = horloge::now() + std::chrono::seconds(5); horloge::now() < fin;) {
    bool reste = false;
    for (pid_t p : tous) reste = reste || fs::exists("/proc/" + std::to_string(p));
    if (!reste) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return m;
}

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ratio of the medians, then in brackets the median of each round's own ratio: a round's screen
// and that round's floor ran seconds apart, so a slow phase of the machine weighs on both.
std::string rapports(const std::vector<double>& v, const std::vector<double>& plancher) {
  std::vector<double> par_essai(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) par_essai[i] = v[i] / plancher[i];
  char texte[32];
  std::snprintf(texte, sizeof texte, "%.2f (%.2f)", mediane(v) / mediane(plancher), mediane(par_essai));
  return texte;
}

// The screens, in the window's English (no language stored) against the stand-in service, whose
// Premium account owns every game. Zones and clicks are window coordinates.
std::vector<Ecran> ecrans() {
  // The library is there once kestrad's card shows its "Open" button (the account's games are known).
  const Etape biblio{{1080, 615, 120, 45, 0x25f4ee, 200}, std::nullopt};
  const Etape vers_jeu{biblio.attendue, std::pair{920, 330}};
  // The game screen's tabs (y = 372 under the tall header of "Play") underline the chosen one in
  // kestrad's blue; the other tabs fold the header, which moves the bar up.
  const Etape jouer{{120, 392, 30, 4, 0x3d8bff, 20}, std::nullopt};
  std::vector<Ecran> r{{"connexion", false, {{haut, std::nullopt}}}, {"biblio", true, {biblio}}};
  r.push_back({"jeu/jouer", true, {vers_jeu, jouer}});
  for (auto [nom, x] : {std::pair{"liens", 235}, {"guide", 340}, {"overlay", 458}})
    r.push_back({std::string("jeu/") + nom, true,
                 {vers_jeu, {jouer.attendue, std::pair{x, 372}}, {{x - 15, 298, 30, 4, 0x3d8bff, 20}, std::nullopt}}});
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage : mesurer-demarrage PROGRAMME FENETRE_VIDE MAISON [MAISON_CONNECTEE]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "pas d'affichage (DISPLAY)\n");
    return 1;
  }
  const int essais = std::getenv("VXG_BANC_ESSAIS") ? std::max(1, std::atoi(std::getenv("VXG_BANC_ESSAIS"))) : 5;
  // VXG_BANC_ECRANS=biblio,jeu/liens measures only those screens; VXG_BANC_DETAIL=1 prints each
  // process's share; VXG_BANC_AFFICHAGE_SEUL=1 times the first paint alone (no idle memory or CPU),
  // so that many rounds take little time; VXG_BANC_COMPARER=PROGRAMME measures each screen with
  // that other build too, in the same rounds (a change's effect stands out of the machine's drift).
  const std::string choisis = std::getenv("VXG_BANC_ECRANS") ? std::getenv("VXG_BANC_ECRANS") : "";
  const bool affichage_seul = std::getenv("VXG_BANC_AFFICHAGE_SEUL") != nullptr;
  // VXG_BANC_CLIC_AU_REPOS=1 clicks only once the screen before has had 1.5 s to settle, as a
  // streamer would, and leaves those waits out of the times: "clic →" is then the switch alone.
  const bool clic_au_repos = std::getenv("VXG_BANC_CLIC_AU_REPOS") != nullptr;
  const char* autre = std::getenv("VXG_BANC_COMPARER");
  struct Cible {
    std::string nom;
    std::vector<std::string> commande;
    std::string maison;
    std::vector<Etape> etapes;
    std::vector<double> ms = {}, cpu_ms = {}, clic = {}, mo = {}, prive = {}, cpu = {};  // one value per round
    size_t clics() const { return etapes.size() - 1; }
  };
  std::vector<Cible> cibles{{"fenetre-vide (plancher)", {argv[2]}, argv[3], {{haut, std::nullopt}}}};
  // VXG_BANC_PLANCHER_CPU=1 adds the floor drawn without compositor, as the program draws (its ratios
  // stay to the default floor).
  const bool plancher_cpu = std::getenv("VXG_BANC_PLANCHER_CPU") != nullptr;
  if (plancher_cpu)
    cibles.push_back({"fenetre-vide sans composition", {argv[2], "--sans-composition"}, argv[3], {{haut, std::nullopt}}});
  std::vector<Cible> programme;
  size_t clics_max = 0;
  for (auto& e : ecrans()) {
    if (e.connecte && argc < 5) continue;
    if (!choisis.empty() && ("," + choisis + ",").find("," + e.nom + ",") == std::string::npos) continue;
    programme.push_back({e.nom, {argv[1]}, e.connecte ? argv[4] : argv[3], e.etapes});
    clics_max = std::max(clics_max, programme.back().clics());
    if (autre != nullptr && *autre != 0)
      programme.push_back({e.nom + " (comparé)", {autre}, e.connecte ? argv[4] : argv[3], e.etapes});
  }
  // A screen reached through clicks has a second floor: the bare window reached through as many
  // clicks, each repainting the whole window in another colour. Its ratio keeps the program's own
  // cost and leaves out what every click costs any page of the engine.
  std::vector<size_t> plancher_a_clics(clics_max + 1, 0);
  for (size_t n = 1; n <= clics_max; ++n) {
    constexpr unsigned couleurs[] = {0xff2d6b, 0x3d8bff, 0x25f4ee};
    std::vector<Etape> etapes;
    for (size_t i = 0; i <= n; ++i) {
      Zone repeinte = haut;
      repeinte.couleur = couleurs[i % 3];
      etapes.push_back({repeinte, i < n ? std::optional(std::pair{660, 600}) : std::nullopt});
    }
    const std::string clics = " + " + std::to_string(n) + " clic" + (n > 1 ? "s" : "");
    plancher_a_clics[n] = cibles.size();
    cibles.push_back({"fenetre-vide" + clics, {argv[2], "--clics"}, argv[3], etapes});
    if (plancher_cpu)
      cibles.push_back({"sans composition" + clics, {argv[2], "--clics", "--sans-composition"}, argv[3], etapes});
  }
  const size_t planchers = cibles.size();
  cibles.insert(cibles.end(), programme.begin(), programme.end());
  // Each round runs the floor then every screen, so that a slow phase of the machine weighs on all alike.
  for (int i = 0; i < essais; ++i)
    for (auto& c : cibles) {
      auto m = mesurer(d, c.commande, c.maison, c.etapes, affichage_seul, clic_au_repos);
      if (!m) {
        std::fprintf(stderr, "%s : rien d'affiché en %lld s\n", c.nom.c_str(), static_cast<long long>(delai_max.count()));
        return 1;
      }
      c.ms.push_back(m->affichage_ms);
      c.cpu_ms.push_back(m->cpu_affichage_ms);
      c.clic.push_back(m->depuis_clic_ms);
      c.mo.push_back(m->pss_mo);
      c.prive.push_back(m->prive_mo);
      c.cpu.push_back(m->cpu_pct);
      const char* etapes = c.etapes.size() > 1 ? m->etapes.c_str() : "";
      if (affichage_seul)
        std::fprintf(stderr, "  essai %d %-24s %8.0f ms, CPU %4.0f ms%s%s\n", i + 1, c.nom.c_str(), m->affichage_ms,
                     m->cpu_affichage_ms, *etapes ? "  étapes " : "", etapes);
      else
        std::fprintf(stderr, "  essai %d %-24s %8.0f ms, CPU %4.0f ms %8.1f Mo (privé %6.1f) %6.2f %% (%d processus)%s%s\n",
                     i + 1, c.nom.c_str(), m->affichage_ms, m->cpu_affichage_ms, m->pss_mo, m->prive_mo, m->cpu_pct,
                     m->processus, *etapes ? "  étapes " : "", etapes);
    }
  const double cpu0 = mediane(cibles[0].cpu_ms), mo0 = mediane(cibles[0].mo), pr0 = mediane(cibles[0].prive);
  if (affichage_seul)
    std::printf("\n%-26s %12s %12s %10s %8s %10s %12s\n", "", "affichage ms", "rapport", "CPU ms", "rapport",
                "clic → ms", "à clics");
  else
    std::printf("\n%-26s %12s %12s %10s %8s %10s %12s %10s %8s %10s %8s %10s\n", "", "affichage ms", "rapport", "CPU ms",
                "rapport", "clic → ms", "à clics", "PSS Mo", "rapport", "privé Mo", "rapport", "CPU (%)");
  for (size_t i = 0; i < cibles.size(); ++i) {
    const auto& c = cibles[i];
    const std::string rapport = rapports(c.ms, cibles[0].ms);
    // A screen reached by a click is also timed from that click: the switch the streamer waits for.
    std::string clic = c.clics() > 0 ? std::to_string(std::lround(mediane(c.clic))) : "-";
    // The ratio to the floor reached through as many clicks (the program's screens only).
    const std::string a_clics =
        i >= planchers && c.clics() > 0 ? rapports(c.ms, cibles[plancher_a_clics[c.clics()]].ms) : "-";
    if (affichage_seul)
      std::printf("%-26s %12.0f %12s %10.0f %8.2f %10s %12s\n", c.nom.c_str(), mediane(c.ms), rapport.c_str(),
                  mediane(c.cpu_ms), mediane(c.cpu_ms) / cpu0, clic.c_str(), a_clics.c_str());
    else
      std::printf("%-26s %12.0f %12s %10.0f %8.2f %10s %12s %10.1f %8.2f %10.1f %8.2f %10.2f\n", c.nom.c_str(),
                  mediane(c.ms), rapport.c_str(), mediane(c.cpu_ms), mediane(c.cpu_ms) / cpu0, clic.c_str(),
                  a_clics.c_str(), mediane(c.mo), mediane(c.mo) / mo0, mediane(c.prive), mediane(c.prive) / pr0,
                  mediane(c.cpu));
  }
  std::printf("(médianes de %d essais ; rapport = programme / plancher, entre parenthèses la médiane des rapports de "
              "chaque essai ; CPU ms : temps de calcul de l'arbre de processus jusqu'à l'affichage ; clic → : du "
              "dernier clic à l'écran ; CPU : %% d'un cœur sur %lld s après %lld s de repos ; à clics : rapport au "
              "plancher atteint par autant de clics)\n",
              essais, static_cast<long long>(fenetre_cpu.count()), static_cast<long long>(repos.count()));
  if (clic_au_repos) std::printf("(clics au repos : chaque clic après 1,5 s d'attente, attentes retirées des temps)\n");
  XCloseDisplay(d);
  return 0;
}

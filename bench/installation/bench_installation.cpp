// Installing a large archive from service-demo with installer_archive, against the sequential
// reference `curl -o` + `minisign -V` + `bsdtar -x` of the same archive, in the same run. Each
// measured run is a child process of its own, so that its peak resident memory is its own.
//
//   bench_installation [--tailles 32,256] [--repetitions 2]
#include <arpa/inet.h>
#include <archive.h>
#include <archive_entry.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config_deploiement.hpp"
#include "etat/config.hpp"
#include "service/client_http.hpp"
#include "telechargement/telechargement.hpp"

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

namespace {

struct Mesure {
  double secondes = 0;
  long rss_max_kio = 0;  // peak resident set of the biggest process of the run
};

std::string lire(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string base64(const std::string& octets) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  std::size_t i = 0;
  for (; i + 2 < octets.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(octets[i]) << 16) | (static_cast<unsigned char>(octets[i + 1]) << 8) |
                 static_cast<unsigned char>(octets[i + 2]);
    for (int k = 18; k >= 0; k -= 6) r += alphabet[(v >> k) & 63];
  }
  if (i < octets.size()) {
    unsigned v = static_cast<unsigned char>(octets[i]) << 16;
    if (i + 1 < octets.size()) v |= static_cast<unsigned char>(octets[i + 1]) << 8;
    r += alphabet[(v >> 18) & 63];
    r += alphabet[(v >> 12) & 63];
    r += i + 1 < octets.size() ? alphabet[(v >> 6) & 63] : '=';
    r += '=';
  }
  return r;
}

// Runs argv as a child; its wall time and peak RSS. Exits on failure: a benchmark of a failing
// run means nothing.
Mesure executer(const std::vector<std::string>& argv) {
  auto debut = Horloge::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execvp(a[0], a.data());
    _exit(127);
  }
  int statut = 0;
  rusage usage{};
  wait4(pid, &statut, 0, &usage);
  Mesure m{std::chrono::duration<double>(Horloge::now() - debut).count(), usage.ru_maxrss};
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
    std::cerr << "échec de " << argv[0] << " (statut " << statut << ")\n";
    std::exit(1);
  }
  return m;
}

// A game-like archive: a few large deflated files whose bytes compress about two to one.
void creer_archive(const fs::path& fichier, std::size_t taille) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_set_options(a, "zip:compression=deflate,zip:compression-level=1");
  archive_write_open_filename(a, fichier.c_str());
  std::mt19937_64 hasard(42);
  const std::size_t par_fichier = 32u << 20;
  std::string bloc(1 << 20, '\0');
  for (std::size_t fait = 0, n = 0; fait < taille; ++n) {
    std::size_t ici = std::min(par_fichier, taille - fait);
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, ("Data/ressources" + std::to_string(n) + ".assets").c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(ici));
    archive_write_header(a, e);
    for (std::size_t ecrit = 0; ecrit < ici; ecrit += bloc.size()) {
      for (auto& c : bloc) c = static_cast<char>('A' + hasard() % 16);
      archive_write_data(a, bloc.data(), std::min(bloc.size(), ici - ecrit));
    }
    archive_entry_free(e);
    fait += ici;
  }
  archive_write_close(a);
  archive_write_free(a);
}

std::uint16_t port_libre() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
  socklen_t l = sizeof adresse;
  getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &l);
  close(s);
  return ntohs(adresse.sin_port);
}

bool repond(std::uint16_t port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adresse.sin_port = htons(port);
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
  close(s);
  return ok;
}

// The measured child: one installer_archive, as the launcher runs it.
int routine(const std::string& origine, const std::string& url, const fs::path& cle_pub, const fs::path& travail) {
  vxg::Config config;
  config.origine_service = origine;
  config.cle_publique = base64(lire(cle_pub));
  config.certificat_ca = std::string(vxg::deploiement::certificat_ca);
  auto client = vxg::creer_client_http(config);
  if (!client) return 1;
  auto r = vxg::installer_archive(**client, config, url, travail / "_telechargements", travail / "jeu", nullptr);
  if (!r) {
    std::cerr << r.error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--routine") return routine(argv[2], argv[3], argv[4], argv[5]);

  std::vector<std::size_t> tailles = {32, 256};
  int repetitions = 2;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--repetitions") repetitions = std::max(1, std::atoi(v.c_str()));
    if (a == "--tailles") {
      tailles.clear();
      std::stringstream s(v);
      for (std::string t; std::getline(s, t, ',');) tailles.push_back(std::stoul(t));
    }
  }

  const fs::path local(std::string(vxg::deploiement::dossier_deploiement_local));
  char modele[] = "/tmp/bench-installation-XXXXXX";
  const fs::path tmp = mkdtemp(modele);
  const fs::path archives = tmp / "archives";
  fs::create_directories(archives);
  if (std::system(("minisign -G -W -f -p " + (tmp / "cle.pub").string() + " -s " + (tmp / "cle").string() + " >/dev/null").c_str()) != 0)
    return 1;

  const std::uint16_t port = port_libre();
  const std::string origine = "https://127.0.0.1:" + std::to_string(port);
  pid_t service = fork();
  if (service == 0) {
    execl(VXG_SERVICE_DEMO, VXG_SERVICE_DEMO, "--port", std::to_string(port).c_str(), "--donnees", (tmp / "service").c_str(),
          "--archives", archives.c_str(), "--silencieux", static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 500 && !repond(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  std::printf("%-8s %-24s %10s %14s\n", "archive", "run", "wall (s)", "peak RSS (MiB)");
  for (std::size_t mio : tailles) {
    const std::string nom = "jeu-" + std::to_string(mio) + ".zip";
    creer_archive(archives / nom, mio << 20);
    std::system(("minisign -S -s " + (tmp / "cle").string() + " -m " + (archives / nom).string() + " -x " +
                 (archives / (nom + ".sig")).string() + " -t 'file:" + nom + "' >/dev/null")
                    .c_str());
    const std::string url = origine + "/telechargements/" + nom;
    Mesure meilleure_routine{1e9, 0}, meilleure_reference{1e9, 0};
    for (int r = 0; r < repetitions; ++r) {
      fs::remove_all(tmp / "routine");
      fs::create_directories(tmp / "routine");
      auto m = executer({"/proc/self/exe", "--routine", origine, url, (tmp / "cle.pub").string(), (tmp / "routine").string()});
      if (m.secondes < meilleure_routine.secondes) meilleure_routine.secondes = m.secondes;
      meilleure_routine.rss_max_kio = std::max(meilleure_routine.rss_max_kio, m.rss_max_kio);

      fs::remove_all(tmp / "reference");
      fs::create_directories(tmp / "reference" / "jeu");
      const std::string fichier = (tmp / "reference" / nom).string();
      Mesure ref;
      for (const auto& etape : std::vector<std::vector<std::string>>{
               {"curl", "-sS", "--cacert", (local / "ca.pem").string(), "-o", fichier, url},
               {"curl", "-sS", "--cacert", (local / "ca.pem").string(), "-o", fichier + ".sig", url + ".sig"},
               {"minisign", "-V", "-q", "-p", (tmp / "cle.pub").string(), "-x", fichier + ".sig", "-m", fichier},
               {"bsdtar", "-x", "-f", fichier, "-C", (tmp / "reference" / "jeu").string()}}) {
        auto e = executer(etape);
        ref.secondes += e.secondes;
        ref.rss_max_kio = std::max(ref.rss_max_kio, e.rss_max_kio);
      }
      if (ref.secondes < meilleure_reference.secondes) meilleure_reference.secondes = ref.secondes;
      meilleure_reference.rss_max_kio = std::max(meilleure_reference.rss_max_kio, ref.rss_max_kio);
    }
    std::printf("%-8s %-24s %10.2f %14.1f\n", (std::to_string(mio) + " MiB").c_str(), "installer_archive",
                meilleure_routine.secondes, meilleure_routine.rss_max_kio / 1024.0);
    std::printf("%-8s %-24s %10.2f %14.1f\n", "", "curl+minisign+bsdtar", meilleure_reference.secondes,
                meilleure_reference.rss_max_kio / 1024.0);
    std::printf("%-8s %-24s %10.2f %14s\n", "", "ratio (routine/ref)", meilleure_routine.secondes / meilleure_reference.secondes,
                "");
    fs::remove(archives / nom);
  }
  std::printf("(best wall time of %d runs each; peak RSS is the largest process of a run)\n", repetitions);
  kill(service, SIGTERM);
  waitpid(service, nullptr, 0);
  fs::remove_all(tmp);
  return 0;
}

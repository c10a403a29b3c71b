// Installing a large archive from service-demo with installer_archive, against the sequential
// reference `curl -o` + `minisign -V` + `bsdtar -x` of the same archive, in the same run. Each
// measured run is a child process of its own, so that its peak resident memory is its own.
//
//   bench_installation [--tailles 32,256] [--repetitions 2]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "config_deploiement.hpp"
#include "outils_banc.hpp"
#include "http/client_http.hpp"
#include "telechargement/telechargement.hpp"

namespace fs = std::filesystem;
using vxg::banc::Mesure;
using vxg::banc::executer;

namespace {

// The measured child: one installer_archive, as the launcher runs it.
int routine(const std::string& origine, const std::string& url, const fs::path& cle_pub, const fs::path& travail) {
  // This runs after an exec, so nothing of the parent's memory is left: the configuration is
  // rebuilt from the service's origin and the public key given as arguments.
  const vxg::Config config = vxg::banc::config_banc(origine, cle_pub);
  auto client = vxg::creer_client_http(config);
  if (!client) return 1;
  // No progress callback is passed. Download directory and target both lie under `travail`, which
  // the parent empties before each run, so no run finds a part left by the one before.
  auto r = vxg::installer_archive(**client, config, url, travail / "_telechargements", travail / "jeu", nullptr);
  if (!r) {
    std::cerr << r.error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before any option is read, because the benchmark starts itself again as the measured
  // child: program name, "--routine" and four values make argc 6.
  if (argc == 6 && std::string(argv[1]) == "--routine") return routine(argv[2], argv[3], argv[4], argv[5]);

  std::vector<std::size_t> tailles = {32, 256};
  int repetitions = 2;
  // Options go in name and value pairs; a last name without its value is ignored, and so is a pair
  // with an unknown name.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    // atoi gives 0 for text that is no number; at least one run is needed, else the 1e9 starting
    // times below would be printed as results.
    if (a == "--repetitions") repetitions = std::max(1, std::atoi(v.c_str()));
    if (a == "--tailles") {
      // The given list replaces the default sizes: "64,128" measures 64 then 128 MiB, without 32
      // and 256.
      tailles.clear();
      std::stringstream s(v);
      for (std::string t; std::getline(s, t, ',');) tailles.push_back(std::stoul(t));
    }
  }

  const fs::path local(std::string(vxg::deploiement::dossier_deploiement_local));
  // A writable array, since mkdtemp replaces the X's in place.
  char modele[] = "/tmp/bench-installation-XXXXXX";
  const fs::path tmp = mkdtemp(modele);
  const fs::path archives = tmp / "archives";
  fs::create_directories(archives);
  // -W makes a key without a password, so no prompt stops the run.
  if (std::system(("minisign -G -W -f -p " + (tmp / "cle.pub").string() + " -s " + (tmp / "cle").string() + " >/dev/null").c_str()) != 0)
    return 1;

  // Started on a directory that is still empty: the loop adds each archive and its signature while
  // the service runs.
  const auto service = vxg::banc::demarrer_service(tmp / "service", archives);
  const std::string& origine = service.origine;

  std::printf("%-8s %-24s %10s %14s\n", "archive", "run", "wall (s)", "peak RSS (MiB)");
  for (std::size_t mio : tailles) {
    const std::string nom = "jeu-" + std::to_string(mio) + ".zip";
    vxg::banc::creer_archive(archives / nom, mio << 20);
    vxg::banc::signer(tmp / "cle", archives / nom);
    const std::string url = origine + "/telechargements/" + nom;
    // The smallest time and the largest memory are kept separately, so the two figures of a row
    // may come from different runs.
    Mesure meilleure_routine{1e9, 0}, meilleure_reference{1e9, 0};
    for (int r = 0; r < repetitions; ++r) {
      fs::remove_all(tmp / "routine");
      fs::create_directories(tmp / "routine");
      // The values follow the order of routine's parameters.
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
        // The tools run one after another: their times add up, while the memory peak is the
        // largest of them. Steps of 2, 0.1, 0.4 and 1.5 s count as 4 s.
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
    // Below 1, installer_archive was the faster of the two.
    std::printf("%-8s %-24s %10.2f %14s\n", "", "ratio (routine/ref)", meilleure_routine.secondes / meilleure_reference.secondes,
                "");
    fs::remove(archives / nom);
  }
  std::printf("(best wall time of %d runs each; peak RSS is the largest process of a run)\n", repetitions);
  // The service is stopped before the directory it works in is deleted.
  vxg::banc::arreter_service(service);
  fs::remove_all(tmp);
  return 0;
}

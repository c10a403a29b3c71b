// An install cut halfway (the process killed, as closing the window does) and then run again,
// which continues the kept part, against the same install from zero, in the same run, both from
// service-demo slowed with --debit: the wall time and the bytes fetched of each, and their ratios.
//
//   bench_reprise [--taille MIO (256)] [--debit KIO/s (32768)] [--coupe FRACTION (0.5)]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "outils_banc.hpp"
#include "http/client_http.hpp"
#include "telechargement/telechargement.hpp"

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

namespace {

// A double, so that dividing byte counts by it keeps the fraction.
constexpr double mio = 1048576.0;

// The measured child: one installer_archive, as the launcher runs it; the first and last bytes
// counts it reported go to `travail`/progres.txt.
int routine(const std::string& origine, const std::string& url, const fs::path& cle_pub, const fs::path& travail) {
  const vxg::Config config = vxg::banc::config_banc(origine, cle_pub);
  auto client = vxg::creer_client_http(config);
  if (!client) return 1;
  // Empty until the first report, which tells "nothing reported yet" from a first count of 0.
  std::optional<std::uint64_t> premier;
  std::uint64_t dernier = 0;
  const auto debut = Horloge::now();
  double fin_reception = 0;  // the last report comes once the body is whole, before the checks
  // Each report overwrites the last count and its time, so both hold the final report's values
  // once the call returns. The total passed as second argument is not used.
  auto r = vxg::installer_archive(**client, config, url, travail / "_telechargements", travail / "jeu",
                                  [&](std::uint64_t recu, std::optional<std::uint64_t>) {
                                    if (!premier) premier = recu;
                                    dernier = recu;
                                    fin_reception = std::chrono::duration<double>(Horloge::now() - debut).count();
                                  });
  if (!r) {
    std::cerr << r.error() << "\n";
    return 1;
  }
  // Reached only after a successful install, so a killed run leaves no such file. The temporary
  // stream closes at the end of this statement, and progres_de reads the three values in the same
  // order.
  std::ofstream(travail / "progres.txt") << premier.value_or(0) << ' ' << dernier << ' ' << fin_reception << '\n';
  return 0;
}

struct Progres {
  std::uint64_t premier = 0, dernier = 0;
  double reception = 0;  // seconds from the start to the whole body
};
// Without the file the reads fail and the fields stay at 0.
Progres progres_de(const fs::path& travail) {
  std::ifstream f(travail / "progres.txt");
  Progres p;
  f >> p.premier >> p.dernier >> p.reception;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--routine") return routine(argv[2], argv[3], argv[4], argv[5]);

  std::size_t taille_mio = 256;
  std::size_t debit = 32768;
  double coupe = 0.5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--taille") taille_mio = std::stoul(v);
    if (a == "--debit") debit = std::stoul(v);
    if (a == "--coupe") coupe = std::stod(v);
  }

  char modele[] = "/tmp/bench-reprise-XXXXXX";
  const fs::path tmp = mkdtemp(modele);
  const fs::path archives = tmp / "archives";
  fs::create_directories(archives);
  if (std::system(("minisign -G -W -f -p " + (tmp / "cle.pub").string() + " -s " + (tmp / "cle").string() + " >/dev/null").c_str()) != 0)
    return 1;
  const std::string nom = "jeu-" + std::to_string(taille_mio) + ".zip";
  vxg::banc::creer_archive(archives / nom, taille_mio << 20);
  vxg::banc::signer(tmp / "cle", archives / nom);
  // The compressed size on disk, not the size asked for: the cut is a fraction of the bytes really
  // served.
  const std::uint64_t total = fs::file_size(archives / nom);

  const auto service = vxg::banc::demarrer_service(tmp / "service", archives, {"--debit", std::to_string(debit)});
  const std::string url = service.origine + "/telechargements/" + nom;
  // The three runs share this command and differ only in `travail`; a run given a directory
  // already used finds what was left there.
  auto argv_routine = [&](const fs::path& travail) {
    return std::vector<std::string>{"/proc/self/exe", "--routine", service.origine, url, (tmp / "cle.pub").string(),
                                    travail.string()};
  };

  // From zero, uninterrupted: the reference.
  const fs::path zero = tmp / "zero";
  fs::create_directories(zero);
  const auto reference = vxg::banc::executer(argv_routine(zero));
  const Progres p_zero = progres_de(zero);
  const std::uint64_t zero_dernier = p_zero.dernier;

  // Cut: the process is killed once its part holds the fraction asked.
  const fs::path reprise = tmp / "reprise";
  fs::create_directories(reprise);
  // Must match the name installer_archive gives its partial download, else the wait below never
  // sees it grow and stops when the child ends.
  const fs::path partie = reprise / "_telechargements" / "jeu.zip.part";
  const auto debut_coupe = Horloge::now();
  // Forked here rather than through executer, because the parent needs the pid while the child
  // runs, to watch it and kill it.
  const pid_t enfant = fork();
  if (enfant == 0) {
    // `a` owns the strings that `p` points into, so it has to live until execv.
    auto a = argv_routine(reprise);
    std::vector<char*> p;
    for (auto& s : a) p.push_back(s.data());
    p.push_back(nullptr);
    execv(p[0], p.data());
    _exit(127);
  }
  // For a 200,000,000 byte archive and the default 0.5, the cut comes at 100,000,000 bytes.
  const auto seuil = static_cast<std::uintmax_t>(static_cast<double>(total) * coupe);
  for (;;) {
    std::error_code ec;
    // While the part doesn't exist, file_size returns the largest value, which passes the
    // comparison; the error code, read after it, is what keeps the loop waiting.
    if (fs::file_size(partie, ec) >= seuil && !ec) break;
    // WNOHANG returns 0 while the child still runs; its pid means it ended by itself, leaving
    // nothing to cut.
    if (waitpid(enfant, nullptr, WNOHANG) == enfant) {
      std::cerr << "the cut run ended before it was cut: raise the size or lower --debit\n";
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // SIGKILL can't be caught, so the child gets no chance to tidy up its part.
  kill(enfant, SIGKILL);
  // Besides reaping the child, this makes sure it has stopped writing before the part's size is
  // read.
  waitpid(enfant, nullptr, 0);
  const double secondes_coupe = std::chrono::duration<double>(Horloge::now() - debut_coupe).count();
  // Measured again rather than taken from the threshold: the part may have grown past it between
  // two polls, by about 64 KiB in 2 ms at the default rate.
  const std::uint64_t garde = fs::file_size(partie);

  // Run again: it continues the kept part.
  const auto suite = vxg::banc::executer(argv_routine(reprise));
  const Progres p_suite = progres_de(reprise);
  // A continued download starts its count at the bytes already kept, so the first report equals
  // `garde`; any other value is taken as a fresh start.
  const bool repris = p_suite.premier == garde;
  // The counts include the kept part: with 100 MiB kept and a last count of 200, 100 were fetched.
  // After a fresh start the whole count was fetched.
  const std::uint64_t recus_suite = repris ? p_suite.dernier - garde : p_suite.dernier;
  vxg::banc::arreter_service(service);

  std::printf("archive of %zu MiB of files, %.1f MiB compressed, served at %zu KiB/s, cut at %.0f %%\n", taille_mio,
              total / mio, debit, coupe * 100);
  std::printf("%-34s %10s %14s %14s\n", "run", "wall (s)", "download (s)", "fetched (MiB)");
  std::printf("%-34s %10.2f %14.2f %14.1f\n", "from zero (reference)", reference.secondes, p_zero.reception,
              zero_dernier / mio);
  std::printf("%-34s %10.2f %14s %14.1f\n", "cut (killed)", secondes_coupe, "", garde / mio);
  std::printf("%-34s %10.2f %14.2f %14.1f%s\n", "run again after the cut", suite.secondes, p_suite.reception,
              recus_suite / mio, repris ? "" : "  (started over: nothing continued)");
  std::printf("%-34s %10.2f %14.2f %14.2f\n", "ratio run again / from zero", suite.secondes / reference.secondes,
              p_suite.reception / p_zero.reception, static_cast<double>(recus_suite) / static_cast<double>(zero_dernier));
  // Cost of the interruption as a whole: a fetched ratio of 1.00 means no byte was downloaded
  // twice, and the wall ratio adds the time before the kill.
  std::printf("%-34s %10.2f %14s %14.2f\n", "ratio cut + run again / from zero",
              (secondes_coupe + suite.secondes) / reference.secondes, "",
              static_cast<double>(garde + recus_suite) / static_cast<double>(zero_dernier));
  std::printf("(one run each; download: from the start to the whole body, the kept part's hashing included;\n"
              " peak RSS from zero %.1f MiB, run again %.1f MiB)\n",
              reference.rss_max_kio / 1024.0, suite.rss_max_kio / 1024.0);
  fs::remove_all(tmp);
  return 0;
}

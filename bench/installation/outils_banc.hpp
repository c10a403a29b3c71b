#pragma once
// What the installation benchmarks share: a game-like archive, service-demo on a free port, a
// measured child process, the minisign key files turned into a test configuration.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "etat/config.hpp"

namespace vxg::banc {

struct Mesure {
  double secondes = 0;
  long rss_max_kio = 0;  // peak resident set of the biggest process of the run
  int statut = 0;        // as waitpid gives it
};

std::string lire(const std::filesystem::path& p);
// Runs argv as a child; its wall time, peak RSS and status.
Mesure mesurer(const std::vector<std::string>& argv);
// The same, but a failing run ends the benchmark: a benchmark of a failing run means nothing.
Mesure executer(const std::vector<std::string>& argv);

// A game-like archive: a few large deflated files whose bytes compress about two to one.
void creer_archive(const std::filesystem::path& fichier, std::size_t taille);
// Signs `fichier` with the secret key `cle` into fichier.sig, trusted comment "file:<name>".
void signer(const std::filesystem::path& cle, const std::filesystem::path& fichier);

// service-demo serving `archives` on a free loopback port, until arreter_service.
struct Service {
  pid_t pid = 0;
  std::string origine;
};
Service demarrer_service(const std::filesystem::path& donnees, const std::filesystem::path& archives,
                         const std::vector<std::string>& options = {});
void arreter_service(const Service& s);

// The launcher's configuration against that service, with the key whose public half is in `cle_pub`.
Config config_banc(const std::string& origine, const std::filesystem::path& cle_pub);

}  // namespace vxg::banc

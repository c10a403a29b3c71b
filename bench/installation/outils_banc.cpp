/*
 * Prepares what an installation benchmark needs and times the commands it runs. The archive is
 * built in process with libarchive, while signing goes through the minisign command. Timed
 * commands and the service are separate child processes, so the memory figure comes from the
 * kernel's account of the timed child and not from the benchmark itself. The service is started
 * first, because the origin it returns goes into the configuration and the pid is what stopping it
 * needs.
 */
#include "outils_banc.hpp"

#include <arpa/inet.h>
#include <archive.h>
#include <archive_entry.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "config_deploiement.hpp"

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

namespace vxg::banc {
namespace {

// Encodes groups of three bytes as four characters, then pads what is left: "M" gives "TQ==", "Ma"
// gives "TWE=", and empty input gives an empty string.
std::string base64(const std::string& octets) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  std::size_t i = 0;
  for (; i + 2 < octets.size(); i += 3) {
    // Without the casts, a byte above 0x7F in a signed char would extend its sign over the
    // neighbouring bits.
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

// Binds with port 0, which makes the kernel pick one, and reads the choice back with getsockname.
// The socket is closed so that the service can bind the port itself.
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

// True as soon as something accepts a TCP connection; no byte is exchanged.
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

}  // namespace

// A file that can't be opened gives an empty string, not an error.
std::string lire(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The status is returned undecoded, so a caller that must stop on failure uses executer.
Mesure mesurer(const std::vector<std::string>& argv) {
  auto debut = Horloge::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execvp(a[0], a.data());
    // Reached when exec fails. _exit leaves the parent's copied buffers and exit handlers alone,
    // and 127 reaches executer as a failure.
    _exit(127);
  }
  int statut = 0;
  rusage usage{};
  wait4(pid, &statut, 0, &usage);
  return {std::chrono::duration<double>(Horloge::now() - debut).count(), usage.ru_maxrss, statut};
}

Mesure executer(const std::vector<std::string>& argv) {
  Mesure m = mesurer(argv);
  // A child killed by a signal has no exit code, so WIFEXITED is tested first.
  if (!WIFEXITED(m.statut) || WEXITSTATUS(m.statut) != 0) {
    std::cerr << "échec de " << argv[0] << " (statut " << m.statut << ")\n";
    std::exit(1);
  }
  return m;
}

// `taille` counts bytes before compression: 70 MiB gives entries of 32, 32 and 6 MiB.
void creer_archive(const fs::path& fichier, std::size_t taille) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_set_options(a, "zip:compression=deflate,zip:compression-level=1");
  archive_write_open_filename(a, fichier.c_str());
  // The fixed seed makes the content the same on each run, so timings stay comparable.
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
      // Sixteen possible letters carry 4 bits of information per 8-bit byte, hence the ratio of
      // about two to one.
      for (auto& c : bloc) c = static_cast<char>('A' + hasard() % 16);
      archive_write_data(a, bloc.data(), std::min(bloc.size(), ici - ecrit));
    }
    archive_entry_free(e);
    fait += ici;
  }
  archive_write_close(a);
  archive_write_free(a);
}

void signer(const fs::path& cle, const fs::path& fichier) {
  const std::string ligne = "minisign -S -s '" + cle.string() + "' -m '" + fichier.string() + "' -x '" + fichier.string() +
                            ".sig' -t 'file:" + fichier.filename().string() + "' >/dev/null";
  if (std::system(ligne.c_str()) != 0) {
    std::cerr << "échec de minisign\n";
    std::exit(1);
  }
}

Service demarrer_service(const fs::path& donnees, const fs::path& archives, const std::vector<std::string>& options) {
  const std::uint16_t port = port_libre();
  std::vector<std::string> argv = {VXG_SERVICE_DEMO, "--port", std::to_string(port), "--donnees", donnees.string(),
                                   "--archives", archives.string(), "--silencieux"};
  argv.insert(argv.end(), options.begin(), options.end());
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execv(a[0], a.data());
    _exit(127);
  }
  // Polls every 10 ms, at most 500 times, since the child needs a moment before it listens.
  for (int i = 0; i < 500 && !repond(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return {pid, "https://127.0.0.1:" + std::to_string(port)};
}

void arreter_service(const Service& s) {
  // waitpid then blocks until the service has ended, and reaps it so that no zombie remains.
  kill(s.pid, SIGTERM);
  waitpid(s.pid, nullptr, 0);
}

Config config_banc(const std::string& origine, const fs::path& cle_pub) {
  Config config;
  config.origine_service = origine;
  // The whole key file is encoded, its comment line included, not just the key.
  config.cle_publique = base64(lire(cle_pub));
  config.certificat_ca = std::string(deploiement::certificat_ca);
  return config;
}

}  // namespace vxg::banc

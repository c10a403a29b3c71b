// A game started by the launcher must not keep the launcher's sockets: once the launcher is gone,
// its relay port is free for the next launcher even while the game runs on.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../commun/plateforme_test.hpp"
#include "app/programme.hpp"
#include "etat/dossiers.hpp"
#include "installation/commandes_installation.hpp"
#include "../relais/outils_test.hpp"
#include "relais/serveur.hpp"

namespace vxg {
namespace {

namespace fs = std::filesystem;

const std::string jeu_demo = VXG_BINARY_DIR "/outils/jeu-demo/jeu-demo";

std::string lire(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

template <class F>
bool attendre(F condition, std::chrono::milliseconds delai = std::chrono::milliseconds(5000)) {
  const auto fin = std::chrono::steady_clock::now() + delai;
  while (std::chrono::steady_clock::now() < fin) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// The launcher, in a child process: relay on `port_relais`, the game installed as a script that
// records its pid then becomes jeu-demo on `port_jeu`, started with lancer_jeu. Never returns.
[[noreturn]] void lanceur(const fs::path& racine, std::uint16_t port_relais, std::uint16_t port_jeu) {
  ::setenv("HOME", racine.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (racine / "xdg").c_str(), 1);
  (void)relever_limite_descripteurs();
  auto programme = Programme::creer(plateforme_sans_fenetre(), config_deploiement(), [](const auto&, const auto&) {});
  if (!programme) std::_Exit(10);
  Programme& p = **programme;
  p.demarrer_relais(port_relais);
  if (auto erreur = p.partage().relais->erreur.copie(); !erreur || *erreur) std::_Exit(11);
  auto jeux = dossier_jeux(p.app());
  if (!jeux) std::_Exit(12);
  const fs::path dossier = *jeux / "vexora-kestrad";
  fs::create_directories(dossier);
  {
    std::ofstream script(dossier / "VEXORA KESTRAD.exe");
    script << "#!/bin/sh\necho $$ > '" << (racine / "jeu.pid").string() << "'\nexec '" << jeu_demo
           << "' --court kestrad --port " << port_jeu << " >/dev/null 2>&1\n";
  }
  fs::permissions(dossier / "VEXORA KESTRAD.exe", fs::perms::owner_all);
  if (!lancer_jeu(p.app(), p.etat(), p.partage(), "vexora-kestrad")) std::_Exit(13);
  while (true) ::pause();  // until the test ends it
}

TEST(Descripteurs, LeJeuLanceNeGardePasLePortDuRelais) {
  test::DossierTemporaire tmp;
  const std::uint16_t port_relais = test::port_libre();
  const std::uint16_t port_jeu = test::port_libre();
  const pid_t pid_lanceur = ::fork();
  ASSERT_GE(pid_lanceur, 0);
  if (pid_lanceur == 0) lanceur(tmp.chemin(), port_relais, port_jeu);

  const fs::path fichier_pid = tmp.chemin() / "jeu.pid";
  pid_t pid_jeu = -1;
  const bool jeu_parti = attendre([&] { return fs::exists(fichier_pid) && !lire(fichier_pid).empty(); });
  if (jeu_parti) pid_jeu = std::stoi(lire(fichier_pid));
  struct FinJeu {
    pid_t& pid;
    ~FinJeu() {
      if (pid > 0) ::kill(pid, SIGKILL);
    }
  } fin_jeu{pid_jeu};
  ASSERT_TRUE(jeu_parti);
  ASSERT_TRUE(test::attendre_ecoute(port_jeu));
  EXPECT_EQ(test::status_de(test::echanger(port_relais, "GET / HTTP/1.1\r\n\r\n").reponse), 200)
      << "the launcher's relay answers while it runs";

  // The game runs with the usual descriptor limit, whatever the launcher raised its own to.
  const std::string limites = lire("/proc/" + std::to_string(pid_jeu) + "/limits");
  std::istringstream lignes(limites);
  for (std::string ligne; std::getline(lignes, ligne);) {
    if (!ligne.starts_with("Max open files")) continue;
    std::istringstream champs(ligne.substr(std::string("Max open files").size()));
    unsigned long souple = 0;
    champs >> souple;
    EXPECT_LE(souple, limite_descripteurs_enfants) << ligne;
  }

  // The launcher ends (as abruptly as it can): the game goes on, the relay port is free.
  ::kill(pid_lanceur, SIGKILL);
  int statut = 0;
  ASSERT_EQ(::waitpid(pid_lanceur, &statut, 0), pid_lanceur);
  ASSERT_TRUE(WIFSIGNALED(statut)) << "the launcher failed before the game ran: exit " << WEXITSTATUS(statut);
  EXPECT_EQ(::kill(pid_jeu, 0), 0) << "the game outlives the launcher";
  EXPECT_TRUE(test::attendre_ecoute(port_jeu, std::chrono::milliseconds(500)));
  EXPECT_FALSE(test::attendre_ecoute(port_relais, std::chrono::milliseconds(200)))
      << "something still listens on the relay's port";

  // A new launcher takes the port.
  asio::io_context io;
  test::PlateformeVide plateforme;
  Application app{plateforme, Config{}, [](const auto&, const auto&) {}};
  auto relais = relais::Relais::ouvrir({io.get_executor()}, app, std::make_shared<EtatRelais>(), port_relais);
  EXPECT_TRUE(relais.has_value()) << (relais ? "" : relais.error());
}

TEST(Descripteurs, LimiteReleveeAuMaximum) {
  rlimit avant{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &avant), 0);
  // Started with a lower soft limit, as a desktop session often starts programs.
  rlimit basse = avant;
  basse.rlim_cur = std::min<rlim_t>(512, avant.rlim_max);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &basse), 0);
  ASSERT_EQ(limite_descripteurs(), basse.rlim_cur);
  auto limite = relever_limite_descripteurs();
  ASSERT_TRUE(limite.has_value());
  rlimit apres{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &apres), 0);
  EXPECT_EQ(apres.rlim_cur, avant.rlim_max);
  if (apres.rlim_cur != RLIM_INFINITY) {
    EXPECT_EQ(*limite, apres.rlim_cur);
  }
}

}  // namespace
}  // namespace vxg

// lancer_jeu with real processes: the stand-in executables are shell scripts that say where and
// as which process they ran.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>
#include <string>
#include <thread>

#include "banc.hpp"
#include "etat/jeux_lances.hpp"
#include "installation/commandes_installation.hpp"
#include "zip_ecrit.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;

namespace {

const std::string kestrad = "vexora-kestrad";

class Lancement : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directories(traces()); }
  fs::path traces() const { return banc_.tmp / "traces"; }
  // The script writes its working folder into traces/<its pid>.
  std::string script() const {
    const std::string t = traces().string();
    return "#!/bin/sh\npwd -P > \"" + t + "/$$.tmp\"\nmv \"" + t + "/$$.tmp\" \"" + t + "/$$\"\n";
  }
  std::expected<void, std::string> lancer(const std::string& slug = kestrad) {
    return lancer_jeu(banc_.app, banc_.etat, banc_.partage, slug);
  }
  // The traces of the processes that ran, waiting (bounded) until `n` are there.
  std::vector<std::string> traces_apres(std::size_t n) const {
    std::vector<std::string> vues;
    for (int essai = 0; essai < 1000; ++essai) {
      vues.clear();
      for (const auto& e : fs::directory_iterator(traces()))
        if (e.path().extension() != ".tmp") vues.push_back(lire(e.path()));
      if (vues.size() >= n) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return vues;
  }

  Banc banc_;
};

TEST_F(Lancement, DepuisUnSousDossierDeuxFoisSansZombie) {
  banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe", "Jeu/Bin", script()));
  ASSERT_TRUE(installer_jeu(banc_.app, banc_.etat, banc_.partage, kestrad, "1.0.0").has_value());

  ASSERT_TRUE(lancer().has_value());
  ASSERT_TRUE(lancer().has_value());
  // Two processes (one trace per pid), each in the executable's own folder.
  const std::string bin = fs::canonical(banc_.dossier_jeux() / kestrad / "Jeu" / "Bin").string() + "\n";
  EXPECT_EQ(traces_apres(2), (std::vector<std::string>{bin, bin}));
  // The launcher has no child left to reap: the game was handed to init.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(Lancement, LeJeuLanceEstSuiviJusquaSaFinSousSonPropreNumero) {
  const std::string t = traces().string();
  // The game writes its pid, then runs until the test lets it end.
  banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe", "", "#!/bin/sh\necho $$ > \"" + t + "/pid.tmp\"\nmv \"" + t +
                                                                         "/pid.tmp\" \"" + t + "/pid\"\nwhile [ ! -e \"" + t +
                                                                         "/fin\" ]; do sleep 0.02; done\n"));
  ASSERT_TRUE(installer_jeu(banc_.app, banc_.etat, banc_.partage, kestrad, "1.0.0").has_value());
  EXPECT_FALSE(un_jeu_tourne(banc_.etat));
  ASSERT_TRUE(lancer().has_value());
  auto lances = banc_.etat.jeux_lances.copie().value();
  ASSERT_EQ(lances.size(), 1u);
  ASSERT_EQ(traces_apres(1).size(), 1u);
  // The game's own process, not the one forked in between that has already gone.
  EXPECT_EQ(std::to_string(lances.front()->identifiant()) + "\n", lire(traces() / "pid"));
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(un_jeu_tourne(banc_.etat));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ecrire(traces() / "fin", "");
  bool fini = false;
  for (int essai = 0; essai < 500 && !fini; ++essai) {
    fini = !un_jeu_tourne(banc_.etat);
    if (!fini) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(fini) << "the game ended; whoever reaps it, it no longer counts as running";
  EXPECT_TRUE(banc_.etat.jeux_lances.copie()->empty());
}

TEST_F(Lancement, PasInstalle) {
  EXPECT_EQ(erreur(lancer()), "non_installe");
  fs::create_directories(banc_.dossier_jeux() / kestrad);
  ecrire(banc_.dossier_jeux() / kestrad / "UnityPlayer.exe", "x");
  ecrire(banc_.dossier_jeux() / "installes.json", "{\n  \"vexora-kestrad\": \"1.0.0\"\n}");
  EXPECT_EQ(erreur(lancer()), "non_installe");
  EXPECT_EQ(erreur(lancer("kestrad")), "Jeu inconnu");
  banc_.plateforme.erreur_donnees = "dossier introuvable";
  EXPECT_EQ(erreur(lancer()), "dossier introuvable");
}

TEST_F(Lancement, ProgrammeRefuseParLeSysteme) {
  banc_.publier_jeu(kestrad, zip({fichier("Jeu.exe", "pas exécutable", 0100644)}));
  ASSERT_TRUE(installer_jeu(banc_.app, banc_.etat, banc_.partage, kestrad, "1.0.0").has_value());
  EXPECT_EQ(erreur(lancer()), "Lancement impossible : Permission denied");
}

}  // namespace

// reglages.json (read leniently, written whole) and the games the launcher started.
#include <gtest/gtest.h>

#include <fstream>

#include "../commun/plateforme_test.hpp"
#include "etat/etat.hpp"
#include "etat/fichier_atomique.hpp"
#include "etat/jeux_lances.hpp"
#include "etat/reglages.hpp"

namespace vxg {
namespace {

namespace fs = std::filesystem;

// The Etat is the memory of one run of the program: lire_reglages keeps there what it has read, so
// a test that needs the file read again makes another Etat with the same app.
struct FichierReglages : ::testing::Test {
  test::PlateformeTest plateforme;
  Application app{plateforme, Config{}, {}};
  Etat etat;

  fs::path fichier() { return plateforme.racine / "donnees" / "com.vexora.games" / "reglages.json"; }
  // The parent folders come first, because an ofstream opened in a missing folder fails without a
  // word and the test would then run with no file.
  void ecrire(const std::string& texte) {
    fs::create_directories(fichier().parent_path());
    std::ofstream(fichier(), std::ios::binary) << texte;
  }
};

TEST_F(FichierReglages, LuAvecIndulgenceUneLimiteDouteuseEstCoupee) {
  struct Cas {
    std::optional<std::string> contenu;  // nothing: no file
    Reglages attendu;
  };
  const Reglages coupee{};
  // The limit is kept from 0.1 to 1000, both ends included. A limit that is missing, is no number
  // or lies outside gives back the whole default, even beside a valid limite_active. A
  // limite_active that is no boolean costs less: it reads as false and the number stays, so "oui"
  // with 3 gives {false, 3}.
  const std::vector<Cas> cas = {
      {std::nullopt, coupee},
      {"", coupee},
      {"pas du json", coupee},
      {R"([true, 3])", coupee},
      {R"({"limite_active":true,"limite_mo_s":3.5})", {true, 3.5}},
      {R"({"limite_mo_s":3.5,"limite_active":true,"autre":[1]})", {true, 3.5}},
      {R"({"limite_active":false,"limite_mo_s":0.1})", {false, 0.1}},
      {R"({"limite_active":true,"limite_mo_s":1000})", {true, 1000}},
      {R"({"limite_active":true})", coupee},
      {R"({"limite_active":true,"limite_mo_s":"3"})", coupee},
      {R"({"limite_active":true,"limite_mo_s":0.09})", coupee},
      {R"({"limite_active":true,"limite_mo_s":1000.5})", coupee},
      {R"({"limite_active":true,"limite_mo_s":-2})", coupee},
      {R"({"limite_active":true,"limite_mo_s":1e400})", coupee},
      {R"({"limite_active":"oui","limite_mo_s":3})", {false, 3}},
      {R"({"limite_active":1,"limite_mo_s":3})", {false, 3}},
  };
  for (const auto& c : cas) {
    std::error_code ignore;
    // Takes away the previous case's file, or the case with no file would read that one.
    fs::remove(fichier(), ignore);
    if (c.contenu) ecrire(*c.contenu);
    // A fresh Etat per case, since a used one would answer from memory with the first case's
    // settings.
    Etat neuf;
    EXPECT_EQ(lire_reglages(app, neuf), c.attendu) << c.contenu.value_or("<absent>");
  }
}

TEST_F(FichierReglages, EcritsEntiersPuisRelusApresRedemarrage) {
  ASSERT_TRUE(ecrire_reglages(app, etat, {true, 2.5}));
  EXPECT_EQ(lire_fichier(fichier()).value_or(""), R"({"limite_active":true,"limite_mo_s":2.5})");
  // Kept in memory: a file changed behind the program's back is not read again in this run.
  ecrire(R"({"limite_active":false,"limite_mo_s":7})");
  EXPECT_EQ(lire_reglages(app, etat), (Reglages{true, 2.5}));
  // The same file seen by a new run: now the 7 written behind its back is read.
  Etat redemarre;
  EXPECT_EQ(lire_reglages(app, redemarre), (Reglages{false, 7}));
}

TEST_F(FichierReglages, EcritureRateeNeChangeRien) {
  // A folder where the file should be: the rename over it fails, on every system and as root.
  fs::create_directories(fichier() / "dedans");
  EXPECT_EQ(lire_reglages(app, etat), Reglages{});
  EXPECT_FALSE(ecrire_reglages(app, etat, {true, 4}));
  // The refused {true, 4} must not stay in memory either, or this run would use a limit that no
  // file holds.
  EXPECT_EQ(lire_reglages(app, etat), Reglages{});
  EXPECT_TRUE(fs::is_directory(fichier() / "dedans"));

  // With the data folder unknown, writing reports the error while reading still falls back to the
  // defaults.
  plateforme.donnees_inconnues = true;
  Etat autre;
  EXPECT_EQ(ecrire_reglages(app, autre, {true, 4}).error(), "dossier inconnu");
  EXPECT_EQ(lire_reglages(app, autre), Reglages{});
}

TEST(JeuxLances, UnJeuTourneTantQuUnDesLancesTourneEtLesFinisSontOublies) {
  test::PlateformeTest plateforme;
  Etat etat;
  EXPECT_FALSE(un_jeu_tourne(etat));
  // The test platform numbers its processes from 1 in starting order, so tournent[0] belongs to
  // process 1 and tournent[1] to process 2.
  for (int i = 0; i < 2; ++i) retenir_jeu(etat, plateforme.demarrer("jeu.exe", ".").value());
  EXPECT_TRUE(un_jeu_tourne(etat));
  *plateforme.tournent[0] = false;
  EXPECT_TRUE(un_jeu_tourne(etat));
  // The question itself drops the ended games: two were kept, process 1 has ended, and process 2
  // alone is left.
  EXPECT_EQ(etat.jeux_lances.copie()->size(), 1u);
  EXPECT_EQ(etat.jeux_lances.copie()->front()->identifiant(), 2u);
  *plateforme.tournent[1] = false;
  EXPECT_FALSE(un_jeu_tourne(etat));
  EXPECT_TRUE(etat.jeux_lances.copie()->empty());
  // An ended game does not come back, even if its flag did.
  *plateforme.tournent[1] = true;
  EXPECT_FALSE(un_jeu_tourne(etat));
}

TEST(JeuxLances, UnNouveauLancementOublieCeuxQuiSontFinisMemeSansQuestion) {
  test::PlateformeTest plateforme;
  Etat etat;
  for (int i = 0; i < 3; ++i) retenir_jeu(etat, plateforme.demarrer("jeu.exe", ".").value());
  *plateforme.tournent[0] = false;
  *plateforme.tournent[1] = false;
  // No un_jeu_tourne call comes before this, so retenir_jeu has to do the sweep: 1 and 2 have
  // ended, 3 still runs, 4 is added, which leaves {3, 4} in starting order.
  retenir_jeu(etat, plateforme.demarrer("jeu.exe", ".").value());
  auto suivis = etat.jeux_lances.copie();
  ASSERT_TRUE(suivis);
  std::vector<std::uint64_t> ids;
  for (const auto& p : *suivis) ids.push_back(p->identifiant());
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{3, 4}));
}

}  // namespace
}  // namespace vxg

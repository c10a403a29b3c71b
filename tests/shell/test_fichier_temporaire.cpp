// The updater's downloaded file, and what downloads cut short leave beside the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "shell/mise_a_jour/fichier_temporaire.hpp"

namespace vxg::shell {
namespace {
namespace fs = std::filesystem;

TEST(FichierTemporaire, NamesOfTheUpdatersOwnFiles) {
  const fs::path programme = "/opt/vexora/vexora-games";
  struct Cas {
    const char* nom;
    bool sien;
  };
  const Cas cas[] = {
      {".vexora-games.maj-Ab12Cd", true},
      {".vexora-games.maj-zzzzzz", true},
      {".vexora-games.maj-Ab12C", false},
      {".vexora-games.maj-Ab12Cde", false},
      {".vexora-games.maj-Ab-2Cd", false},
      {".vexora-games.maj-Ab12C.", false},
      {"vexora-games.maj-Ab12Cd", false},
      {".autre.maj-Ab12Cd", false},
      {".vexora-games.precedent", false},
      {"vexora-games", false},
      {".vexora-games.maj-", false},
  };
  for (const auto& c : cas) EXPECT_EQ(FichierTemporaire::nom_de_fichier_temporaire(c.nom, programme), c.sien) << c.nom;
}

class Restes : public ::testing::Test {
protected:
  void SetUp() override {
    dossier_ = fs::temp_directory_path() / ("vxg-restes-" + std::to_string(::getpid()));
    fs::remove_all(dossier_);
    fs::create_directories(dossier_ / "ailleurs");
    programme_ = dossier_ / "vexora-games";
    ecrire(programme_);
  }
  void TearDown() override { fs::remove_all(dossier_); }

  static void ecrire(const fs::path& p) { std::ofstream(p, std::ios::binary) << "\x7f" "ELF"; }
  std::vector<std::string> noms() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dossier_)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  fs::path dossier_, programme_;
};

TEST_F(Restes, OnlyTheUpdatersAbandonedFilesGo) {
  // What a run that ended mid-download leaves: its file, no longer held by anyone.
  fs::path abandonne;
  {
    auto f = FichierTemporaire::creer(programme_);
    ASSERT_TRUE(f) << f.error();
    ASSERT_TRUE(f->ecrire("\x7f" "ELF à moitié"));
    abandonne = f->remettre();
  }
  ASSERT_TRUE(fs::exists(abandonne));
  ecrire(dossier_ / ".vexora-games.maj-Ab12Cd");
  for (const char* garde : {".vexora-games.maj-Ab12C", ".vexora-games.maj-Ab12Cde", ".vexora-games.maj-Ab-2Cd",
                            ".autre.maj-Ab12Cd", "vexora-games.maj-Ab12Cd", ".vexora-games.precedent", "notes.txt"})
    ecrire(dossier_ / garde);
  fs::create_directory(dossier_ / ".vexora-games.maj-Dossie");
  ecrire(dossier_ / "ailleurs" / "cible");
  fs::create_symlink(dossier_ / "ailleurs" / "cible", dossier_ / ".vexora-games.maj-Lien00");
  // A download in progress, by this process or another.
  auto en_cours = FichierTemporaire::creer(programme_);
  ASSERT_TRUE(en_cours) << en_cours.error();
  ASSERT_TRUE(en_cours->ecrire("\x7f" "ELF"));

  FichierTemporaire::effacer_abandonnes(programme_);

  EXPECT_FALSE(fs::exists(abandonne));
  EXPECT_FALSE(fs::exists(dossier_ / ".vexora-games.maj-Ab12Cd"));
  EXPECT_TRUE(fs::exists(dossier_ / "ailleurs" / "cible"));
  const auto reste = noms();
  const std::vector<std::string> attendu{".autre.maj-Ab12Cd", ".vexora-games.maj-Ab-2Cd", ".vexora-games.maj-Ab12C",
                                         ".vexora-games.maj-Ab12Cde", ".vexora-games.maj-Dossie",
                                         ".vexora-games.maj-Lien00", ".vexora-games.precedent", "ailleurs",
                                         "notes.txt", "vexora-games", "vexora-games.maj-Ab12Cd"};
  ASSERT_EQ(reste.size(), attendu.size() + 1) << ::testing::PrintToString(reste);
  for (const auto& n : attendu) EXPECT_TRUE(std::find(reste.begin(), reste.end(), n) != reste.end()) << n;

  // The download in progress still has its file, and hands it over as usual.
  ASSERT_TRUE(en_cours->ecrire("fin"));
  ASSERT_TRUE(en_cours->fermer());
  auto fichier = en_cours->remettre();
  EXPECT_TRUE(FichierTemporaire::nom_de_fichier_temporaire(fichier.filename(), programme_));
  EXPECT_TRUE(std::find(reste.begin(), reste.end(), fichier.filename().string()) != reste.end());
  EXPECT_EQ(fs::file_size(fichier), 7u);
}

}  // namespace
}  // namespace vxg::shell

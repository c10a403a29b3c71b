/*
 * Checks the swap of an installed program for a freshly written one, the way back when the new one
 * will not start, and the lookup of the running executable. The fixture lays down an old program,
 * then each swap test writes a candidate file and hands both paths to remplacer_executable. The
 * old program is then expected under chemin_precedent until it is forgotten or put back. Starting
 * goes through a fake starter that records file contents, so no process is launched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/mise_a_jour/remplacement.hpp"

namespace vxg::shell {
namespace {
namespace fs = std::filesystem;

class Dossier : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share this path, so it is emptied before use.
    dossier_ = fs::temp_directory_path() / ("vxg-remplacement-" + std::to_string(::getpid()));
    fs::remove_all(dossier_);
    fs::create_directories(dossier_);
    programme_ = dossier_ / "vexora-games";
    // The literal is split because a hex escape swallows every hex digit that follows: in
    // "\x7fELF" the E would become part of the escape.
    ecrire(programme_, "\x7f" "ELF ancien");
    ::chmod(programme_.c_str(), 0750);
  }
  void TearDown() override { fs::remove_all(dossier_); }

  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before anyone reads it.
  static void ecrire(const fs::path& p, const std::string& contenu) { std::ofstream(p, std::ios::binary) << contenu; }
  static std::string lire(const fs::path& p) {
    std::ostringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
  }

  fs::path dossier_, programme_;
};

TEST_F(Dossier, NewProgramTakesThePlaceAndTheRights) {
  auto nouveau = dossier_ / ".vexora-games.maj";
  ecrire(nouveau, "\x7f" "ELF nouveau");
  ::chmod(nouveau.c_str(), 0600);
  // The candidate has mode 0600 and the old program 0750, so the final check proves that the
  // rights come from the replaced file.
  ASSERT_TRUE(remplacer_executable(programme_, nouveau));
  EXPECT_EQ(lire(programme_), "\x7f" "ELF nouveau");
  EXPECT_FALSE(fs::exists(nouveau));
  struct stat s{};
  ASSERT_EQ(::stat(programme_.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0750u);
}

TEST_F(Dossier, AnythingButAProgramLeavesTheOldOneInPlace) {
  auto nouveau = dossier_ / ".vexora-games.maj";
  // A script, a header cut one byte short, and an empty file. Each pass writes the candidate again
  // because a refusal deletes it.
  for (std::string contenu : {std::string("#!/bin/sh\nrm -rf /\n"), std::string("\x7f" "EL"), std::string()}) {
    ecrire(nouveau, contenu);
    auto r = remplacer_executable(programme_, nouveau);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "mise à jour : le fichier reçu n'est pas un programme pour ce système");
    EXPECT_EQ(lire(programme_), "\x7f" "ELF ancien");
    EXPECT_FALSE(fs::exists(nouveau));
    EXPECT_FALSE(fs::exists(chemin_precedent(programme_)));
  }
}

TEST_F(Dossier, FileOutsideTheProgramsFolderIsRefused) {
  fs::create_directories(dossier_ / "ailleurs");
  // Name and contents are acceptable here, so the folder alone can cause the refusal.
  auto nouveau = dossier_ / "ailleurs" / "vexora-games";
  ecrire(nouveau, "\x7f" "ELF nouveau");
  EXPECT_FALSE(remplacer_executable(programme_, nouveau));
  EXPECT_EQ(lire(programme_), "\x7f" "ELF ancien");
}

TEST_F(Dossier, ReplacedProgramWaitsBesideTheNewOneUntilItHasStarted) {
  EXPECT_EQ(chemin_precedent(programme_), dossier_ / ".vexora-games.precedent");
  auto nouveau = dossier_ / ".vexora-games.maj";
  ecrire(nouveau, "\x7f" "ELF nouveau");
  ASSERT_TRUE(remplacer_executable(programme_, nouveau));
  EXPECT_EQ(lire(programme_), "\x7f" "ELF nouveau");
  EXPECT_EQ(lire(chemin_precedent(programme_)), "\x7f" "ELF ancien");
  oublier_precedent(programme_);
  EXPECT_FALSE(fs::exists(chemin_precedent(programme_)));
  EXPECT_EQ(lire(programme_), "\x7f" "ELF nouveau");
}

// The restart's exec, as a stand-in: what it was asked to start, and the file it found there.
struct Demarrages {
  // Holds the bytes found at each call, not the paths: both attempts use the same path, and only
  // the contents tell the programs apart.
  std::vector<std::string> vus;
  std::vector<bool> reussites;  // one per call, in order; false past the end
  // The returned callable captures this, so the object must outlive it.
  Demarreur demarreur() {
    return [this](const fs::path& p) -> std::expected<void, std::string> {
      std::ostringstream s;
      s << std::ifstream(p, std::ios::binary).rdbuf();
      vus.push_back(s.str());
      // The push comes first, so the size is the number of the current call, counted from 1. With
      // {false, true}, call 1 reads index 0 and fails, call 2 reads index 1 and succeeds.
      if (vus.size() <= reussites.size() && reussites[vus.size() - 1]) return {};
      return std::unexpected("Exec format error " + std::to_string(vus.size()));
    };
  }
};

TEST_F(Dossier, NewProgramThatCannotStartGivesWayToTheOneItReplaced) {
  auto nouveau = dossier_ / ".vexora-games.maj";
  ecrire(nouveau, "\x7f" "ELF nouveau");
  ASSERT_TRUE(remplacer_executable(programme_, nouveau));

  Demarrages d;
  d.reussites = {false, true};
  auto r = demarrer_ou_revenir(programme_, d.demarreur());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, programme_);
  // The second entry shows that the old file was back in place before the second attempt.
  EXPECT_EQ(d.vus, (std::vector<std::string>{"\x7f" "ELF nouveau", "\x7f" "ELF ancien"}));
  // Back as before the update, rights included, and nothing left to go back to.
  EXPECT_EQ(lire(programme_), "\x7f" "ELF ancien");
  EXPECT_FALSE(fs::exists(chemin_precedent(programme_)));
  struct stat s{};
  ASSERT_EQ(::stat(programme_.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0750u);
}

// The three stages share one folder and depend on their order: the first leaves the kept copy that
// the second falls back on, and the second uses it up for the third.
TEST_F(Dossier, StartingGoesBackOnlyWhenItMustAndSaysWhyNothingStarted) {
  auto nouveau = dossier_ / ".vexora-games.maj";
  ecrire(nouveau, "\x7f" "ELF nouveau");
  ASSERT_TRUE(remplacer_executable(programme_, nouveau));

  // The new program starts: the one kept stays for its own start to forget.
  Demarrages demarre;
  demarre.reussites = {true};
  ASSERT_TRUE(demarrer_ou_revenir(programme_, demarre.demarreur()));
  EXPECT_EQ(demarre.vus, std::vector<std::string>{"\x7f" "ELF nouveau"});
  EXPECT_EQ(lire(chemin_precedent(programme_)), "\x7f" "ELF ancien");

  // Neither starts: both reasons, the old program in place.
  Demarrages aucun;
  auto r = demarrer_ou_revenir(programme_, aucun.demarreur());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Exec format error 1 ; programme précédent : Exec format error 2");
  EXPECT_EQ(lire(programme_), "\x7f" "ELF ancien");

  // Nothing kept (no update since): one try, its reason, the program untouched.
  Demarrages seul;
  r = demarrer_ou_revenir(programme_, seul.demarreur());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Exec format error 1");
  EXPECT_EQ(seul.vus.size(), 1u);
  EXPECT_EQ(lire(programme_), "\x7f" "ELF ancien");
}

TEST(Executable, RunningProgramIsFound) {
  // The expected name below is that of the test binary, so renaming that target breaks this test.
  auto p = executable_courant();
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->filename(), "test_shell");
}

}  // namespace
}  // namespace vxg::shell

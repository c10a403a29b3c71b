#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/commun/remplacement.hpp"

namespace vxg::shell {
namespace {
namespace fs = std::filesystem;

class Dossier : public ::testing::Test {
protected:
  void SetUp() override {
    dossier_ = fs::temp_directory_path() / ("vxg-remplacement-" + std::to_string(::getpid()));
    fs::remove_all(dossier_);
    fs::create_directories(dossier_);
    programme_ = dossier_ / "vexora-games";
    ecrire(programme_, "\x7f" "ELF ancien");
    ::chmod(programme_.c_str(), 0750);
  }
  void TearDown() override { fs::remove_all(dossier_); }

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
  ASSERT_TRUE(remplacer_executable(programme_, nouveau));
  EXPECT_EQ(lire(programme_), "\x7f" "ELF nouveau");
  EXPECT_FALSE(fs::exists(nouveau));
  struct stat s{};
  ASSERT_EQ(::stat(programme_.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0750u);
}

TEST_F(Dossier, AnythingButAProgramLeavesTheOldOneInPlace) {
  auto nouveau = dossier_ / ".vexora-games.maj";
  for (std::string contenu : {std::string("#!/bin/sh\nrm -rf /\n"), std::string("\x7f" "EL"), std::string()}) {
    ecrire(nouveau, contenu);
    auto r = remplacer_executable(programme_, nouveau);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "mise à jour : le fichier reçu n'est pas un programme pour ce système");
    EXPECT_EQ(lire(programme_), "\x7f" "ELF ancien");
    EXPECT_FALSE(fs::exists(nouveau));
  }
}

TEST_F(Dossier, FileOutsideTheProgramsFolderIsRefused) {
  fs::create_directories(dossier_ / "ailleurs");
  auto nouveau = dossier_ / "ailleurs" / "vexora-games";
  ecrire(nouveau, "\x7f" "ELF nouveau");
  EXPECT_FALSE(remplacer_executable(programme_, nouveau));
  EXPECT_EQ(lire(programme_), "\x7f" "ELF ancien");
}

TEST(Executable, RunningProgramIsFound) {
  auto p = executable_courant();
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->filename(), "test_shell");
}

}  // namespace
}  // namespace vxg::shell

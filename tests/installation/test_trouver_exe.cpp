// Which file of a game folder is the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "installation/trouver_exe.hpp"
#include "outils_essai.hpp"
#include "zip_ecrit.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;

namespace {

TEST(TrouverExe, Table) {
  struct Cas {
    const char* nom;
    std::vector<std::string> fichiers;  // a trailing "/" makes a folder
    // Relative to the game folder; nullopt means that no file there may be taken for the game.
    std::optional<std::string> attendu;
  };
  // Helper programs are ruled out whatever their case, yet the extension must be lower-case:
  // JEU.EXE is not found. Depth matters before name: Z.exe at the root wins over A/Autre.exe,
  // although A sorts first.
  const Cas cas[] = {
      {"l'exécutable à la racine", {"Jeu.exe", "UnityCrashHandler64.exe", "UnityPlayer.exe", "lisezmoi.txt"}, "Jeu.exe"},
      {"noms écartés quelle que soit la casse",
       {"UNITYCRASHHANDLER32.exe", "unityplayer.exe", "UnityPlayer.exe", "VCREDIST_x64.exe", "VcRedist.exe",
        "Unins000.exe", "UNINSTALL.exe"},
       std::nullopt},
      {"seul acceptable dans un sous-dossier", {"UnityPlayer.exe", "Bin/", "Bin/Jeu.exe"}, "Bin/Jeu.exe"},
      {"la racine avant les sous-dossiers", {"A/", "A/Autre.exe", "Z.exe"}, "Z.exe"},
      {"profondeur sans limite", {"a/", "a/b/", "a/b/c/", "a/b/c/Jeu.exe"}, "a/b/c/Jeu.exe"},
      {"extension en capitales", {"JEU.EXE", "Jeu.Exe"}, std::nullopt},
      {"nom qui n'est que l'extension", {".exe"}, std::nullopt},
#ifndef _WIN32  // bytes that are not UTF-8 exist in POSIX names only
      {"nom qui n'est pas de l'UTF-8", {"Jeu\xFF.exe"}, std::nullopt},
#endif
      {"dossier nommé comme un exécutable", {"Jeu.exe/", "Jeu.exe/donnees"}, std::nullopt},
      {"exécutable sans extension", {"Jeu", "Jeu.sh"}, std::nullopt},
      {"dossier vide", {}, std::nullopt},
  };
  // Each row gets a fresh folder, so files of one case cannot be found by the next.
  for (const auto& c : cas) {
    DossierTemporaire tmp;
    auto jeu = tmp / "jeu";
    fs::create_directories(jeu);
    for (const auto& f : c.fichiers) {
      // Rows list a folder before the files inside it, so it already exists when they are written.
      if (f.ends_with("/"))
        fs::create_directories(jeu / f);
      else
        ecrire(jeu / f, "x");
    }
    auto exe = trouver_exe(jeu);
    if (c.attendu) {
      // An assertion, because the next line dereferences the result. It ends the whole table at
      // the first such row, named by c.nom.
      ASSERT_TRUE(exe.has_value()) << c.nom;
      EXPECT_EQ(*exe, jeu / *c.attendu) << c.nom;
    } else {
      EXPECT_EQ(exe, std::nullopt) << c.nom;
    }
  }
}

TEST(TrouverExe, DossierAbsentOuLienSuivi) {
  DossierTemporaire tmp;
  // A missing folder gives the same answer as an empty one, without an exception.
  EXPECT_EQ(trouver_exe(tmp / "absent"), std::nullopt);
#ifndef _WIN32  // libstdc++ makes no symbolic links on Windows
  fs::create_directories(tmp / "ailleurs");
  ecrire(tmp / "ailleurs" / "Jeu.exe", "x");
  fs::create_directories(tmp / "jeu");
  fs::create_directory_symlink(tmp / "ailleurs", tmp / "jeu" / "lien");
  // The executable is reachable only through the link, and the path returned keeps the link
  // (jeu/lien/Jeu.exe) instead of resolving to ailleurs.
  EXPECT_EQ(trouver_exe(tmp / "jeu"), tmp / "jeu" / "lien" / "Jeu.exe");
#endif
}

}  // namespace

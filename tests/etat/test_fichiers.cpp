/*
 * Covers what the program keeps on disk, mainly the session token and the registry of installed
 * games, along with the layers beneath: the data folder, atomic replacement, exclusive creation,
 * system error texts and the lock. The fixture gives each test its own temporary folder through
 * PlateformeTest. Tests either write through the program's functions and check the raw bytes, or
 * place a file by hand and check how it is read. Etat holds the cached session, so a new Etat over
 * the same folder stands for a restart. The parts left out on Windows need POSIX mode bits, links,
 * devices or environment variables.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "../commun/plateforme_test.hpp"
#include "etat/dossiers.hpp"
#include "etat/fichier_atomique.hpp"
#include "etat/installes.hpp"
#include "etat/session.hpp"
#include "plateforme/ecriture_fichier.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "plateforme/fichiers.hpp"

namespace vxg {
namespace {

namespace fs = std::filesystem;

// The order of the members matters: app is built from plateforme, which must therefore exist first
// and be destroyed last.
struct Fichiers : ::testing::Test {
  test::PlateformeTest plateforme;
  Application app{plateforme, Config{}, {}};
  Etat etat;

  // "donnees" comes from PlateformeTest, while the last component is what the tested code has to
  // add. Files placed here by hand are found only if both agree.
  fs::path donnees() { return plateforme.racine / "donnees" / "com.vexora.games"; }
  void ecrire(const fs::path& f, const std::string& texte) {
    fs::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary) << texte;
  }
  // The marker keeps a missing or unreadable file from passing for an empty one in a comparison.
  std::string lire(const fs::path& f) { return lire_fichier(f).value_or("<absent>"); }
};

const std::string token_valide = std::string(32, 'a') + std::string(32, '9');

TEST_F(Fichiers, TokenDuFichierAccepteSeulementSurSoixanteQuatreHexa) {
  struct Cas {
    std::string contenu;
    bool accepte;
  };
  // Both letter cases count as hex and a further key is ignored. 63 and 65 digits bracket the one
  // accepted length; 63 digits followed by g have the right length but one wrong character.
  const std::vector<Cas> cas = {
      {R"({"token":")" + token_valide + R"("})", true},
      {R"({"token":")" + std::string(64, 'F') + R"(","autre":1})", true},
      {R"({"token":")" + std::string(63, 'a') + R"("})", false},
      {R"({"token":")" + std::string(65, 'a') + R"("})", false},
      {R"({"token":")" + std::string(63, 'a') + R"(g"})", false},
      {R"({"token":")" + std::string(62, 'a') + R"(é"})", false},  // 64 bytes, not hex
      {R"({"token":12})", false},
      {R"({"autre":"x"})", false},
      {R"(["x"])", false},
      {"pas du json", false},
  };
  for (const auto& c : cas) {
    // A new Etat for each case: with a shared one, the token accepted in the first case would be
    // answered from the cache and the refused files would never be looked at.
    Etat neuf;
    ecrire(donnees() / "session.json", c.contenu);
    auto lu = lire_session(app, neuf);
    EXPECT_EQ(lu.has_value(), c.accepte) << c.contenu;
  }
}

TEST_F(Fichiers, SessionEcriteRelueDuCachePuisOublieeAuRedemarrage) {
  // A token that is not 64 hex digits is kept in memory but not accepted from the file.
  ASSERT_TRUE(ecrire_session(app, etat, std::string("court")));
  EXPECT_EQ(lire_session(app, etat), "court");
  EXPECT_EQ(lire(donnees() / "session.json"), R"({"token":"court"})");
  // Nothing is cached here, so the read goes to the file, where a token of five letters is
  // refused.
  Etat apres_redemarrage;
  EXPECT_FALSE(lire_session(app, apres_redemarrage));
}

TEST_F(Fichiers, SessionPriveeEtSuppressionSansDeconnecterLeCache) {
  ASSERT_TRUE(ecrire_session(app, etat, token_valide));
#ifndef _WIN32  // Windows: the profile's access rights cover the file; there are no mode bits
  struct stat s {};
  ASSERT_EQ(::stat((donnees() / "session.json").c_str(), &s), 0);
  // The mask drops the file type bits that st_mode also holds. What remains must be read and write
  // for the owner alone.
  EXPECT_EQ(s.st_mode & 0777, 0600u);
#endif
  fs::remove(donnees() / "session.json");
  EXPECT_EQ(lire_session(app, etat), token_valide);  // cached until restart
  // Writing no token clears the cache too; otherwise the next read would still answer the old one.
  ASSERT_TRUE(ecrire_session(app, etat, std::nullopt));
  EXPECT_FALSE(lire_session(app, etat));
  ASSERT_TRUE(ecrire_session(app, etat, std::nullopt));  // missing file: still fine
}

#ifndef _WIN32  // Windows: no mode bits, the profile's rights cover the folder
TEST_F(Fichiers, DossierDeDonneesCreePourLUtilisateurSeulEtExistantLaisseTel) {
  // A known mask makes the result independent of the tester's own: under 022 a folder created with
  // default rights would show 0755, so 0700 can only come from the code. The mask belongs to the
  // whole process, hence the restore at the end.
  const mode_t masque = ::umask(022);
  auto cree = dossier_donnees(app);
  ASSERT_TRUE(cree) << cree.error();
  struct stat s {};
  ASSERT_EQ(::stat(cree->c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0700u);

  // Stands for a user who opened the folder to a group. The second call must return the folder
  // without tightening it back to 0700.
  fs::permissions(*cree, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  ASSERT_TRUE(dossier_donnees(app));
  ASSERT_EQ(::stat(cree->c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0750u);
  ::umask(masque);
}
#endif

TEST_F(Fichiers, RegistreOctetsExacts) {
  struct Cas {
    Installes installes;
    std::string attendu;
  };
  // The bytes are fixed: sorted keys, two spaces of indent, no final newline and a bare {} when
  // empty. A quote is escaped, while é stays as it is instead of becoming a numeric escape.
  const std::vector<Cas> cas = {
      {{}, "{}"},
      {{{"zandor", "1.0.2"}}, "{\n  \"zandor\": \"1.0.2\"\n}"},
      {{{"quillot", "2"}, {"vexora-kestrad", "1.0.0"}, {"zandor", "é\"q"}},
       "{\n  \"quillot\": \"2\",\n  \"vexora-kestrad\": \"1.0.0\",\n  \"zandor\": \"é\\\"q\"\n}"},
  };
  for (const auto& c : cas) {
    ASSERT_TRUE(ecrire_installes(app, c.installes));
    EXPECT_EQ(lire(donnees() / "jeux" / "installes.json"), c.attendu);
    EXPECT_EQ(lire_installes(app), c.installes);
  }
}

TEST_F(Fichiers, RegistreLuAvecIndulgence) {
  // One bad entry discards the whole registry: in the last text "a" is valid, yet the null beside
  // it makes the result empty. Nothing is reported to the caller, who sees the same as when no
  // game is installed.
  const std::vector<std::string> illisibles = {
      R"(["zandor"])", R"({"zandor": 1})", R"({"zandor": "1",})", "", "{", R"({"a":"1","b":null})"};
  for (const auto& texte : illisibles) {
    ecrire(donnees() / "jeux" / "installes.json", texte);
    EXPECT_TRUE(lire_installes(app).empty()) << texte;
  }
  fs::remove(donnees() / "jeux" / "installes.json");
  EXPECT_TRUE(lire_installes(app).empty());
  // Reading does not depend on the written layout: compact text with the keys in another order
  // gives the same registry.
  ecrire(donnees() / "jeux" / "installes.json", R"({"zandor":"1.0.2","quillot":"0.9"})");
  EXPECT_EQ(lire_installes(app), (Installes{{"quillot", "0.9"}, {"zandor", "1.0.2"}}));
}

// A read-only folder as POSIX has it (on Windows, read-only does not stop files being created).
#ifndef _WIN32
TEST_F(Fichiers, EcritureRateeLaisseLAncienFichierIntact) {
  const auto fichier = plateforme.racine / "f.json";
  ASSERT_TRUE(ecrire_fichier_atomique(fichier, "ancien"));
  // The temporary file cannot be created in a read-only folder: the old content must survive.
  fs::permissions(plateforme.racine, fs::perms::owner_read | fs::perms::owner_exec);
  // Skipping leaves the folder read-only; the destructor of DossierTemporaire gives the rights
  // back before removing it.
  if (::access(plateforme.racine.c_str(), W_OK) == 0) GTEST_SKIP() << "root ignores folder permissions";
  auto r = ecrire_fichier_atomique(fichier, "nouveau");
  fs::permissions(plateforme.racine, fs::perms::owner_all);
  EXPECT_FALSE(r);
  EXPECT_EQ(lire(fichier), "ancien");
  // The one entry is f.json itself, so the failed write left no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(plateforme.racine), fs::directory_iterator{}), 1);
}
#endif

TEST_F(Fichiers, EcritureRateeSurUnDossierNeRemplacePasEtNeLaissePasDeTemporaire) {
  // Works as root too: renaming a file over a non-empty folder fails.
  const auto cible = plateforme.racine / "cible";
  // The inner folder makes the target non-empty, which is what the rename needs to fail.
  fs::create_directories(cible / "dedans");
  auto r = ecrire_fichier_atomique(cible, "contenu");
  EXPECT_FALSE(r);
  EXPECT_TRUE(fs::is_directory(cible / "dedans"));
  for (const auto& e : fs::directory_iterator(plateforme.racine))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(Fichiers, CreationRefuseToutNomDejaPrisLienCompris) {
  const auto fichier = plateforme.racine / "pris";
  ecrire(fichier, "gardé");
  // Creation never opens an existing file, so the content checked next cannot have been truncated.
  ASSERT_FALSE(EcritureFichier::creer(fichier, false));
  EXPECT_EQ(lire(fichier), "gardé");
#ifndef _WIN32
  // A link placed beforehand, even to nothing, does not decide where the bytes go.
  const auto lien = plateforme.racine / "lien";
  fs::create_symlink(plateforme.racine / "ailleurs", lien);
  EXPECT_FALSE(EcritureFichier::creer(lien, false));
  // Had the link been followed, the new file would have appeared at its target.
  EXPECT_FALSE(fs::exists(plateforme.racine / "ailleurs"));
#endif
}

#ifndef _WIN32
TEST(EcritureFichier, DisquePleinDonneLaRaisonDuSysteme) {
  // On this device every write fails as if the disk were full, so the error path runs without
  // filling anything.
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full here";
  // The descriptor now belongs to ecriture, which is why the test closes it only through fermer.
  auto ecriture = EcritureFichier::prendre(fd);
  const auto e = ecriture.ecrire("octets");
  EXPECT_EQ(e, std::errc::no_space_on_device);
  EXPECT_EQ(texte_erreur(e), texte_errno(ENOSPC));
  EXPECT_FALSE(ecriture.fermer());
  EXPECT_FALSE(ecriture.fermer()) << "closing twice does nothing";
}
#endif

TEST_F(Fichiers, ModificationsConcurrentesDuRegistreToutesGardees) {
  std::vector<std::thread> fils;
  for (int i = 0; i < 8; ++i)
    fils.emplace_back([&, i] {
      // Each task reads the registry, adds its own key and writes it back. If those steps were not
      // held together, two tasks could start from the same content and the later write would drop
      // the other's game, leaving fewer than 8.
      ASSERT_TRUE(modifier_installes(app, [i](Installes& r) { r["jeu" + std::to_string(i)] = "1"; }));
    });
  // All tasks must have ended before the count, and a thread still joinable when destroyed would
  // terminate the program.
  for (auto& f : fils) f.join();
  EXPECT_EQ(lire_installes(app).size(), 8u);
}

TEST_F(Fichiers, DossierDonneesInconnuDonneSonErreur) {
  plateforme.donnees_inconnues = true;
  // The platform's own text must come through unchanged, from the folder call as from the registry
  // write. lire_session has no way to give a reason and just finds no token.
  EXPECT_EQ(dossier_donnees(app).error(), "dossier inconnu");
  EXPECT_EQ(ecrire_installes(app, {}).error(), "dossier inconnu");
  EXPECT_FALSE(lire_session(app, etat));
}

// The real platform reads the environment: the profile folder falls back to "." without HOME.
#ifndef _WIN32
TEST(Plateforme, DossierPacksSansHomeSousLeDossierCourant) {
  auto systeme = plateforme_systeme();
  Application app{*systeme, Config{}, {}};
  const char* home = std::getenv("HOME");
  // Copied, because the pointer from getenv may no longer be valid once the variable is changed.
  std::string sauvegarde = home ? home : "";
  ::unsetenv("HOME");
  EXPECT_EQ(dossier_packs(app), fs::path(".") / "Documents" / "Vexora Games - Packs");
  ::setenv("HOME", "\xff\xfe", 1);  // not valid UTF-8
  // A HOME that cannot be read as UTF-8 counts as no HOME at all, hence the same folder as above.
  EXPECT_EQ(dossier_packs(app), fs::path(".") / "Documents" / "Vexora Games - Packs");
  ::setenv("HOME", "/home/streamer", 1);
  EXPECT_EQ(dossier_packs(app), fs::path("/home/streamer/Documents/Vexora Games - Packs"));
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  // XDG_DATA_HOME wins over HOME while it is set; once it is removed, the folder is .local/share
  // under HOME. The same platform object answers both, so the variables are read at each call.
  EXPECT_EQ(systeme->dossier_applications_locales().value(), fs::path("/xdg"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(systeme->dossier_applications_locales().value(), fs::path("/home/streamer/.local/share"));
  // Later tests run in the same process and would otherwise inherit the made-up home.
  if (home) ::setenv("HOME", sauvegarde.c_str(), 1);
}
#endif

// A failed file call answers the C library's own sentence, as it always did, on every system.
TEST(Plateforme, TexteErrnoEstCeluiDeLaBibliothequeC) {
  for (int numero : {ENOENT, EACCES, EEXIST, EISDIR, EINVAL, ENOSPC, ENOMEM, EFBIG})
    EXPECT_EQ(texte_errno(numero), std::string(std::strerror(numero))) << numero;
  // The parent folder does not exist, so the open fails with ENOENT whatever rights the tester
  // has.
  const auto absent = ouvrir_fichier(fs::path("absent") / "ici.txt", "rb");
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error(), std::strerror(ENOENT));
}

TEST(Verrou, CasseQuandLeDetenteurEchoue) {
  Verrou<int> v(1);
  // The exception reaches the caller unchanged, but the value may have been left half modified.
  // From then on the lock answers an error for a copy as for a new access, instead of handing out
  // the value.
  EXPECT_THROW((void)v.avec([](int&) -> int { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(v.copie().error(), "poisoned lock: another task failed inside");
  EXPECT_EQ(v.avec([](int& x) { x = 2; }).error(), "poisoned lock: another task failed inside");
}

}  // namespace
}  // namespace vxg

// Unpacking beside the destination and the swap, with archives made by the tests themselves.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "outils_essai.hpp"
#include "plateforme/fichiers.hpp"
#include "telechargement/extraction.hpp"
#include "telechargement/noms_zip.hpp"
#include "zip_ecrit.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;

namespace {

// The exact bytes the user reads.
constexpr const char* texte_archive_corrompue = "Archive corrompue, réessaie";
constexpr const char* prefixe_extraction_impossible = "Extraction impossible : ";
constexpr const char* texte_mise_a_jour_impossible =
    "Mise à jour impossible : ferme le jeu (ou tout ce qui utilise ses fichiers) puis réessaie.";
constexpr const char* prefixe_installation_impossible = "Installation impossible : ";

std::string texte_varie(std::size_t n) {
  std::string t;
  for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('a' + (i * i + i / 7) % 26);
  return t;
}

#ifndef _WIN32
mode_t mode_de(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}
#endif

class Extraction : public ::testing::Test {
protected:
  void SetUp() override {
#ifndef _WIN32
    ancien_umask_ = umask(022);
#endif
    d_ = tmp_ / "jeux" / "vexora-kestrad";
  }
#ifndef _WIN32
  void TearDown() override { umask(ancien_umask_); }
#endif

  fs::path archive(const std::vector<EntreeZip>& entrees) {
    auto chemin = tmp_ / "archive.zip";
    ecrire(chemin, zip(entrees));
    return chemin;
  }
  // An installed game that a failed extraction must leave exactly as it is.
  void installer_ancien() {
    fs::create_directories(d_ / "sous");
    ecrire(d_ / "ancien.txt", "ancien");
    ecrire(d_ / "sous" / "sauvegarde", "partie");
  }
  fs::path voisin(const char* suffixe) const { return dossier_voisin(d_, suffixe); }

  DossierTemporaire tmp_;
  fs::path d_;
#ifndef _WIN32
  mode_t ancien_umask_ = 0;
#endif
};

TEST_F(Extraction, ChaqueMethodeDeCompression) {
  const std::string donnees = texte_varie(200000);
  const std::pair<const char*, Methode> cas[] = {
      {"stocké", Methode::stocke}, {"deflate", Methode::deflate}, {"bzip2", Methode::bzip2},
      {"LZMA", Methode::lzma},     {"XZ", Methode::xz},           {"Zstandard", Methode::zstd},
  };
  for (const auto& [nom, methode] : cas) {
    auto r = extraire_archive(archive({{"jeu/donnees.bin", donnees, methode, 0100644, std::nullopt}}), d_);
    ASSERT_TRUE(r.has_value()) << nom << ": " << r.error();
    EXPECT_EQ(lire(d_ / "jeu" / "donnees.bin"), donnees) << nom;
  }
}

// Mode bits and symbolic links as POSIX systems have them.
#ifndef _WIN32
TEST_F(Extraction, ArborescenceEtBitsDeMode) {
  auto r = extraire_archive(archive({
                                dossier("Jeu/"),
                                fichier("Jeu/VEXORA KESTRAD.exe", "binaire", 0100755),
                                fichier("Jeu/lisezmoi.txt", "texte", 0100644),
                                fichier("Jeu/Data/niveau.dat", "niveau", 0100600),
                                fichier("suid", "x", 0104755),
                                fichier("tout", "x", 0100777),
                                lien("Jeu/lien", "lisezmoi.txt"),
                            }),
                            d_);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(mode_de(d_ / "Jeu" / "VEXORA KESTRAD.exe") & 07777, 0755u);
  EXPECT_EQ(mode_de(d_ / "Jeu" / "lisezmoi.txt") & 07777, 0644u);
  EXPECT_EQ(mode_de(d_ / "Jeu" / "Data" / "niveau.dat") & 07777, 0600u);
  EXPECT_EQ(mode_de(d_ / "suid") & 07777, 0755u) << "setuid dropped";
  EXPECT_EQ(mode_de(d_ / "tout") & 07777, 0755u) << "umask honoured";
  EXPECT_EQ(lire(d_ / "Jeu" / "lien"), "texte");
  EXPECT_TRUE(fs::is_symlink(d_ / "Jeu" / "lien"));
}
#endif

TEST_F(Extraction, EntreesHostilesRefusees) {
  auto dehors = tmp_ / "dehors";
  fs::create_directories(dehors);
  const std::string absolu = (tmp_ / "absolu.txt").string();
  struct Cas {
    const char* nom;
    std::vector<EntreeZip> entrees;
    std::string debut_texte;
  };
  const std::string impossible = prefixe_extraction_impossible;
  const Cas cas[] = {
      {"..", {fichier("ok.txt", "x"), fichier("../evade.txt", "x")}, impossible},
      {"remontée au milieu", {fichier("a/../../evade.txt", "x")}, impossible},
      {"chemin absolu", {fichier(absolu, "x")}, impossible},
      {"écriture à travers un lien", {lien("l", dehors.string()), fichier("l/evade.txt", "x")}, impossible},
      {"écriture à travers un lien relatif", {lien("l", "../../dehors"), fichier("l/evade.txt", "x")}, impossible},
      {"lien absolu", {lien("l", dehors.string())}, impossible},
      {"lien qui remonte", {dossier("a/"), lien("a/l", "../../..")}, impossible},
      {"lien qui sort par un autre lien",
       {dossier("x/"), dossier("z/"), lien("x/b", "../z"), lien("a", "x/b/../..")},
       impossible},
      {"lien vers son propre dossier", {dossier("a/"), lien("a/boucle", ".")}, impossible},
      {"périphérique", {fichier("disque", "", 060600)}, impossible},
      {"NUL dans un nom", {fichier(std::string("ok\0/../../evade.txt", 19), "x")}, impossible},
      {"CRC faux (stocké)", {{"f", "contenu", Methode::stocke, 0100644, 0x1234u}}, impossible},
      {"CRC faux (deflate)", {{"f", texte_varie(5000), Methode::deflate, 0100644, 0x1234u}}, impossible},
      {"pas un zip", {}, texte_archive_corrompue},
  };
  for (const auto& c : cas) {
    installer_ancien();
    const std::string avant = contenu(d_);
    auto chemin = c.entrees.empty() ? tmp_ / "pas-zip.zip" : archive(c.entrees);
    if (c.entrees.empty()) ecrire(chemin, "PK\x03\x04 ceci n'est pas une archive");
    auto r = extraire_archive(chemin, d_);
    ASSERT_FALSE(r.has_value()) << c.nom;
    if (c.debut_texte == impossible) {
      EXPECT_TRUE(r.error().starts_with(impossible)) << c.nom << ": " << r.error();
      EXPECT_GT(r.error().size(), impossible.size()) << c.nom << " carries the reader's reason";
    } else {
      EXPECT_EQ(r.error(), c.debut_texte) << c.nom;
    }
    EXPECT_EQ(contenu(d_), avant) << c.nom;
    EXPECT_FALSE(fs::exists(voisin(".nouveau"))) << c.nom;
    EXPECT_FALSE(fs::exists(voisin(".ancien"))) << c.nom;
    EXPECT_EQ(contenu(dehors), "") << c.nom;
    EXPECT_FALSE(fs::exists(tmp_ / "evade.txt")) << c.nom;
    EXPECT_FALSE(fs::exists(tmp_ / "jeux" / "evade.txt")) << c.nom;
    EXPECT_FALSE(fs::exists(absolu)) << c.nom;
  }
}

// The refusal says which entry and why, in the words a bug report quotes.
TEST_F(Extraction, RaisonDuRefus) {
  const fs::path dehors = tmp_ / "dehors";
  fs::create_directories(dehors);
  // Where links cannot be told apart, the first link is refused as such.
  const auto lien_ou_refus = [](std::string raison, const std::string& nom) {
    return "Extraction impossible : " + (liens_symboliques_reconnus() ? raison : "lien symbolique refusé sur ce système : " + nom);
  };
  const std::pair<std::vector<EntreeZip>, std::string> cas[] = {
      {{fichier("a/../b", "x")}, "Extraction impossible : Path contains '..'"},
      {{lien("l", dehors.string())}, lien_ou_refus("lien symbolique hors du dossier : l", "l")},
      {{dossier("a/"), lien("a/boucle", ".")}, lien_ou_refus("lien symbolique en boucle : a/boucle", "a/boucle")},
      {{lien("l", "../../dehors"), fichier("l/evade.txt", "x")},
       lien_ou_refus("écriture à travers un lien symbolique : l/evade.txt", "l")},
      {{fichier("disque", "", 060600)}, "Extraction impossible : type d'entrée refusé : disque"},
      {{fichier(std::string("ok\0x", 4), "x")}, "Extraction impossible : nom d'entrée contenant un caractère NUL"},
  };
  for (const auto& [entrees, attendu] : cas) {
    auto r = extraire_archive(archive(entrees), d_);
    ASSERT_FALSE(r.has_value()) << attendu;
    EXPECT_EQ(r.error(), attendu);
  }
}

TEST_F(Extraction, ArchiveIllisible) {
  installer_ancien();
  const std::string avant = contenu(d_);
  // A zip whose end record points at a central directory that is not there.
  std::string tronque = zip({fichier("a.txt", "aaaa"), fichier("b.txt", "bbbb")});
  tronque.erase(tronque.size() - 22 - 20, 20);
  ecrire(tmp_ / "tronque.zip", tronque);
  ecrire(tmp_ / "vide.zip", "");

  EXPECT_EQ(erreur(extraire_archive(tmp_ / "tronque.zip", d_)), texte_archive_corrompue);
  EXPECT_EQ(erreur(extraire_archive(tmp_ / "vide.zip", d_)), texte_archive_corrompue);
  EXPECT_EQ(erreur(extraire_archive(tmp_ / "absente.zip", d_)), "No such file or directory");
  EXPECT_EQ(contenu(d_), avant);
  EXPECT_FALSE(fs::exists(voisin(".nouveau")));
}

TEST_F(Extraction, MiseAJourRemplaceLeDossierEntier) {
  installer_ancien();
  fs::create_directories(voisin(".ancien") / "reste");
  fs::create_directories(voisin(".nouveau") / "reste");
  ecrire(voisin(".nouveau") / "reste" / "vieux", "x");
  auto r = extraire_archive(archive({fichier("nouveau.txt", "v2")}), d_);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(contenu(d_), "nouveau.txt\n");
  EXPECT_EQ(lire(d_ / "nouveau.txt"), "v2");
  EXPECT_FALSE(fs::exists(voisin(".ancien")));
  EXPECT_FALSE(fs::exists(voisin(".nouveau")));
}

TEST_F(Extraction, ReprendApresUnArretEntreLesDeuxRenommages) {
  // D was moved aside and the program stopped before D.nouveau took its place.
  fs::create_directories(voisin(".ancien"));
  ecrire(voisin(".ancien") / "ancien.txt", "ancien");
  auto r = extraire_archive(archive({fichier("nouveau.txt", "v2")}), d_);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(contenu(d_), "nouveau.txt\n");
  EXPECT_FALSE(fs::exists(voisin(".ancien")));
}

// The zip reader does not recognise an archive without entries; nothing is installed from it.
TEST_F(Extraction, ArchiveSansEntreeRefusee) {
  installer_ancien();
  EXPECT_EQ(erreur(extraire_archive(archive({}), d_)), texte_archive_corrompue);
  EXPECT_EQ(lire(d_ / "ancien.txt"), "ancien");
  EXPECT_FALSE(fs::exists(voisin(".nouveau")));
}

// Symbolic links from here on: libstdc++ neither makes nor sees them on Windows.
#ifndef _WIN32
TEST_F(Extraction, NouveauDossierImpossibleAMettreEnPlace) {
  // D is a link to nothing: it does not count as present, and nothing can be renamed onto it.
  fs::create_directories(d_.parent_path());
  fs::create_symlink(tmp_ / "nulle-part", d_);
  auto r = extraire_archive(archive({fichier("a.txt", "a")}), d_);
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().starts_with(prefixe_installation_impossible)) << r.error();
  EXPECT_GT(r.error().size(), std::string(prefixe_installation_impossible).size());
  EXPECT_TRUE(fs::is_symlink(d_));
  EXPECT_FALSE(fs::exists(voisin(".nouveau")));
}
#endif

#ifndef _WIN32
// Another user and a small disk, as POSIX systems make them.
// The game holds its folder: the folder cannot be moved aside. Simulated with a sticky parent
// folder and a D that belongs to another user, so that D.nouveau can be created beside D but D
// cannot be renamed. As root the extraction runs in a child that gives up root.
TEST_F(Extraction, MiseAJourImpossibleQuandLeDossierNePeutPasEtreDeplace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs two users: run as root to drop to nobody";
  auto parent = d_.parent_path();
  fs::create_directories(parent);
  installer_ancien();
  const std::string avant = contenu(d_);
  fs::permissions(tmp_.chemin(), fs::perms::all);  // nobody must reach the parent
  fs::permissions(parent, fs::perms::all | fs::perms::sticky_bit);
  auto chemin_archive = archive({fichier("nouveau.txt", "v2")});
  fs::permissions(chemin_archive, fs::perms::all);

  auto texte = en_tant_que_nobody([&] {
    auto r = extraire_archive(chemin_archive, d_);
    return r ? std::string("succès") : r.error();
  });

  EXPECT_EQ(texte, texte_mise_a_jour_impossible);
  EXPECT_EQ(contenu(d_), avant);
  EXPECT_EQ(lire(d_ / "ancien.txt"), "ancien");
  EXPECT_FALSE(fs::exists(voisin(".nouveau")));
  EXPECT_FALSE(fs::exists(voisin(".ancien")));
}

// A disk that fills while unpacking: a failed write fails the extraction with the system's reason,
// and the installed version stays, rather than a "successful" update whose files have holes where
// their bytes should be.
TEST_F(Extraction, DisquePleinPendantLExtraction) {
  const fs::path petit = tmp_ / "petit";
  fs::create_directories(petit);
  auto chemin_archive = archive({fichier("petit.txt", "x"),
                                 {"gros.bin", texte_varie(300000), Methode::deflate, 0100644, std::nullopt}});
  auto texte = sur_petit_disque(petit, 128 * 1024, [&] {
    const fs::path d = petit / "jeux" / "vexora-kestrad";
    fs::create_directories(d);
    ecrire(d / "ancien.txt", "ancien");
    auto r = extraire_archive(chemin_archive, d);
    std::string constat = r ? std::string("succès") : r.error();
    if (contenu(d) != "ancien.txt\n" || lire(d / "ancien.txt") != "ancien") constat += " ; D changé";
    if (fs::exists(dossier_voisin(d, ".nouveau"))) constat += " ; D.nouveau reste";
    if (fs::exists(dossier_voisin(d, ".ancien"))) constat += " ; D.ancien reste";
    return constat;
  });
  if (texte == texte_sans_petit_disque) GTEST_SKIP() << "mounting a small tmpfs needs root";
  EXPECT_EQ(texte, std::string(prefixe_extraction_impossible) + "Write failed : " + std::strerror(ENOSPC));
}
#endif

#ifndef _WIN32
// The user's data folder may lie behind a link (a home moved to another disk): only the links the
// archive brings count, and the archive's own links inside the folder still work.
TEST_F(Extraction, DossierDeDonneesDerriereUnLien) {
  fs::create_directories(tmp_ / "disque" / "jeux");
  fs::create_symlink(tmp_ / "disque", tmp_ / "donnees");
  const fs::path d = tmp_ / "donnees" / "jeux" / "vexora-kestrad";
  auto r = extraire_archive(archive({dossier("Jeu/"), fichier("Jeu/jeu.exe", "exe", 0100755),
                                     lien("Jeu/lien", "jeu.exe"), fichier("Jeu/Data/niveau.dat", "n")}),
                            d);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(lire(tmp_ / "disque" / "jeux" / "vexora-kestrad" / "Jeu" / "Data" / "niveau.dat"), "n");
  EXPECT_EQ(lire(d / "Jeu" / "lien"), "exe");
  EXPECT_TRUE(fs::is_symlink(d / "Jeu" / "lien"));
  EXPECT_FALSE(fs::exists(dossier_voisin(d, ".nouveau")));

  r = extraire_archive(archive({fichier("v2.txt", "2")}), d);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(contenu(d), "v2.txt\n");
  EXPECT_FALSE(fs::exists(dossier_voisin(d, ".ancien")));
}
#endif

// The same refusals behind a linked data folder, for names that only Windows reads as paths and for
// writes that would go through a link the archive made (over it, or below it under another spelling).
TEST_F(Extraction, NomsEtLiensHostilesDerriereUnLien) {
  fs::create_directories(tmp_ / "disque" / "jeux");
#ifdef _WIN32
  // libstdc++ makes no symbolic links on Windows: the data folder is the disk's own there.
  const fs::path d = tmp_ / "disque" / "jeux" / "vexora-kestrad";
#else
  fs::create_symlink(tmp_ / "disque", tmp_ / "donnees");
  const fs::path d = tmp_ / "donnees" / "jeux" / "vexora-kestrad";
#endif
  const auto dehors = tmp_ / "dehors";
  fs::create_directories(dehors);
  const auto cible = tmp_ / "cible.txt";
  ecrire(cible, "intact");
  struct Cas {
    const char* nom;
    std::vector<EntreeZip> entrees;
  };
  const Cas cas[] = {
      {"barre oblique inverse", {fichier("a\\..\\..\\..\\evade.txt", "x")}},
      {"lettre de lecteur", {fichier("C:evade.txt", "x")}},
      {"flux nommé", {fichier("jeu.exe:flux", "x")}},
      {"fichier sur un lien", {lien("l", cible.string()), fichier("l", "x")}},
      {"dossier sur un lien", {lien("a", dehors.string()), dossier("a/"), fichier("a/evade.txt", "x")}},
      {"lien vers un lien", {dossier("x/"), lien("x/l", dehors.string()), lien("y", "x/l"), fichier("y/evade.txt", "x")}},
      {"lien interne puis sortie", {dossier("x/"), lien("y", "x"), fichier("y/../../evade.txt", "x")}},
  };
  for (const auto& c : cas) {
    fs::create_directories(d);
    ecrire(d / "ancien.txt", "ancien");
    auto r = extraire_archive(archive(c.entrees), d);
    ASSERT_FALSE(r.has_value()) << c.nom;
    EXPECT_TRUE(r.error().starts_with(prefixe_extraction_impossible)) << c.nom << ": " << r.error();
    EXPECT_EQ(contenu(d), "ancien.txt\n") << c.nom;
    EXPECT_FALSE(fs::exists(dossier_voisin(d, ".nouveau"))) << c.nom;
    EXPECT_EQ(contenu(dehors), "") << c.nom;
    EXPECT_EQ(lire(cible), "intact") << c.nom;
    EXPECT_FALSE(fs::exists(tmp_ / "disque" / "evade.txt")) << c.nom;
    EXPECT_FALSE(fs::exists(tmp_ / "evade.txt")) << c.nom;
  }
}

TEST(NomEntree, RelatifEtSansDetour) {
  struct Cas {
    std::string nom;
    bool accepte;
  };
  const Cas cas[] = {
      {"jeu.exe", true},
      {"Jeu/Data/niveau.dat", true},
      {"Jeu/", true},
      {"./Jeu/a", true},
      {"a..b/...", true},
      {".cache/x", true},
      {"", false},
      {"/etc/passwd", false},
      {"../a", false},
      {"a/../b", false},
      {"a/..", false},
      {"..", false},
      {"a\\b", false},
      {"\\a", false},
      {"C:a", false},
      {"a:b", false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(telechargement::verifier_nom_entree(std::string_view(c.nom)).has_value(), c.accepte) << c.nom;
    const std::wstring large(c.nom.begin(), c.nom.end());
    EXPECT_EQ(telechargement::verifier_nom_entree(std::wstring_view(large)).has_value(), c.accepte) << c.nom;
  }
}

// The refusals shared with the zip reader keep its own words; the others say what the name holds.
TEST(NomEntree, RaisonDuRefus) {
  const std::pair<std::string, std::string> cas[] = {
      {"", "nom d'entrée vide"},
      {"/etc/passwd", "Path is absolute"},
      {"a/../b", "Path contains '..'"},
      {"a\\b", "nom d'entrée contenant une barre oblique inverse"},
      {"a:b", "nom d'entrée contenant deux-points"},
  };
  for (const auto& [nom, raison] : cas) {
    EXPECT_EQ(telechargement::verifier_nom_entree(std::string_view(nom)).error(), raison) << nom;
    const std::wstring large(nom.begin(), nom.end());
    EXPECT_EQ(telechargement::verifier_nom_entree(std::wstring_view(large)).error(), raison) << nom;
  }
}

TEST(DossierVoisin, SuffixeSurLeNomDuDossier) {
  EXPECT_EQ(dossier_voisin("/a/jeux/x", ".nouveau"), fs::path("/a/jeux/x.nouveau"));
  EXPECT_EQ(dossier_voisin("/a/jeux/x/", ".ancien"), fs::path("/a/jeux/x.ancien"));
  EXPECT_EQ(dossier_voisin("x", ".ancien"), fs::path("x.ancien"));
}

}  // namespace

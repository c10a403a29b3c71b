// Whether the program may replace itself: the decision from the facts, and the facts as this
// system gives them (the package database, a folder's permissions for another user).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "erreurs/erreurs.hpp"
#include "outils_essai.hpp"
#include "shell/commun/installation_paquet.hpp"

namespace vxg::shell {
namespace {
namespace fs = std::filesystem;

std::string decrire(const FaitsInstallation& f) {
  return std::string(f.installe_par_paquet ? "paquet" : "copie") + (f.dossier_inscriptible ? " inscriptible" : " protégé");
}

TEST(InstallationPaquet, DecisionFromTheFacts) {
  struct Cas {
    FaitsInstallation faits;
    std::string erreur;  // "" when the update may go on
  };
  const Cas cas[] = {
      {{.installe_par_paquet = false, .dossier_inscriptible = true}, ""},
      {{.installe_par_paquet = false, .dossier_inscriptible = false}, texte_de<Erreur::maj_dossier_protege>()},
      // Root can write /usr/bin, but the file still belongs to the package manager.
      {{.installe_par_paquet = true, .dossier_inscriptible = true}, texte_de<Erreur::maj_paquet>()},
      {{.installe_par_paquet = true, .dossier_inscriptible = false}, texte_de<Erreur::maj_paquet>()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(decrire(c.faits));
    EXPECT_EQ(essai::erreur(verifier_installation(c.faits)), c.erreur);
  }
}

TEST(InstallationPaquet, AFileOfAPackageIsKnownAsSuch) {
  const fs::path de_dpkg = "/usr/bin/dpkg-query";
  if (!fs::exists(de_dpkg)) GTEST_SKIP() << "no dpkg on this system";
  EXPECT_TRUE(lire_faits_installation(de_dpkg).installe_par_paquet);

  essai::DossierTemporaire d;
  fs::copy_file(de_dpkg, d / "dpkg-query");
  EXPECT_EQ(decrire(lire_faits_installation(d / "dpkg-query")), "copie inscriptible") << "a copy elsewhere is no package's";
  // Pattern characters would make the database match other paths.
  EXPECT_FALSE(lire_faits_installation("/usr/bin/dpkg-quer?").installe_par_paquet);
}

// The folder's permissions as another user sees them; root would go straight through.
TEST(InstallationPaquet, FolderPermissionsForAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs two users: run as root to drop to nobody";
  struct Cas {
    const char* nom;
    fs::perms droits;
    bool fichier_a_nobody;
    std::string attendu;
  };
  const Cas cas[] = {
      {"lecture seule", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
       false, "copie protégé"},
      {"ouvert à tous", fs::perms::all, false, "copie inscriptible"},
      {"collant, fichier d'un autre", fs::perms::all | fs::perms::sticky_bit, false, "copie protégé"},
      {"collant, fichier à soi", fs::perms::all | fs::perms::sticky_bit, true, "copie inscriptible"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    essai::DossierTemporaire d;
    const fs::path dossier = d / "programme";
    fs::create_directories(dossier);
    const fs::path executable = dossier / "vexora-games";
    std::ofstream(executable) << "\x7f" "ELF";
    if (c.fichier_a_nobody) {
      ASSERT_EQ(::chown(executable.c_str(), 65534, 65534), 0);
    }
    essai::ouvrir_a_tous(d.chemin(), dossier);
    fs::permissions(dossier, c.droits);
    EXPECT_EQ(essai::en_tant_que_nobody([&] { return decrire(lire_faits_installation(executable)); }), c.attendu);
  }
}

}  // namespace
}  // namespace vxg::shell

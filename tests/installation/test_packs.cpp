// installer_pack, pack_present and ouvrir_dossier.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "banc.hpp"
#include "installation/commandes_installation.hpp"
#include "zip_ecrit.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;

namespace {

const std::string kestrad = "vexora-kestrad";

// Holds an explicit folder entry and two files, so a complete extraction lists three names. The
// PNG is just its eight signature bytes, enough because these tests compare names and never decode
// the image.
std::string archive_pack() {
  return zip({dossier("icones/"), fichier("icones/action.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"),
              fichier("icones/roue.png", "\x89PNG\r\n\x1a\n")});
}

class Packs : public ::testing::Test {
protected:
  std::expected<std::string, std::string> installer(const std::string& slug = kestrad) {
    return installer_pack(banc_.app, banc_.etat, banc_.partage, slug);
  }
  Banc banc_;
};

TEST_F(Packs, InstalleOuvreEtRenvoieLeDossier) {
  // A known game whose pack folder is missing answers false, not an error; value() would throw on
  // an error.
  EXPECT_FALSE(pack_present(banc_.app, kestrad).value());
  banc_.publier_pack(kestrad, archive_pack());
  auto r = installer();
  ASSERT_TRUE(r.has_value()) << r.error();
  const fs::path dossier = banc_.dossier_packs() / kestrad;
  EXPECT_EQ(*r, dossier.string());
  // The path must end in the platform's own separator, so a path joined with "/" would fail here
  // on Windows.
  EXPECT_TRUE(r->ends_with(std::string(1, static_cast<char>(fs::path::preferred_separator)) + "vexora-kestrad"));
  EXPECT_EQ(contenu(dossier), "icones\nicones/action.svg\nicones/roue.png\n");
  EXPECT_EQ(banc_.plateforme.dossiers_ouverts(), std::vector<fs::path>{dossier});
  EXPECT_TRUE(pack_present(banc_.app, kestrad).value());
  // The whole list is compared: one request, with this exact text, so a second call or a change in
  // key order fails the test.
  EXPECT_EQ(banc_.corps_recus("games/pack.php"),
            std::vector<std::string>{"{\"jeu\":\"vexora-kestrad\",\"token\":\"" + std::string(64, 'a') + "\"}"});
  auto evenements = banc_.evenements();
  ASSERT_FALSE(evenements.empty());
  // Only the last event is looked at, which is why the list is first asserted non-empty. The
  // "pack:" prefix tells a pack's events from those of the game with the same slug.
  EXPECT_TRUE(evenements.back().second.find("\"slug\":\"pack:vexora-kestrad\"") != std::string::npos)
      << evenements.back().second;
  EXPECT_FALSE(fs::exists(banc_.dossier_jeux() / "installes.json")) << "packs have no registry";
}

// Showing the folder comes after the install and does not decide its result: when the platform
// cannot open it, the call still succeeds and returns a folder that exists.
TEST_F(Packs, OuvertureImpossibleIgnoree) {
  banc_.publier_pack(kestrad, archive_pack());
  banc_.plateforme.erreur_ouverture = "pas d'explorateur";
  auto r = installer();
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_TRUE(fs::exists(*r));
}

// A second install replaces the folder instead of merging into it: the user's ajout.txt and the
// first archive's icones/ both go, leaving v2.svg alone.
TEST_F(Packs, ReinstallationRemplaceLeDossier) {
  banc_.publier_pack(kestrad, archive_pack());
  ASSERT_TRUE(installer().has_value());
  ecrire(banc_.dossier_packs() / kestrad / "ajout.txt", "de l'utilisateur");
  banc_.publier_pack(kestrad, zip({fichier("v2.svg", "<svg/>")}));
  ASSERT_TRUE(installer().has_value());
  EXPECT_EQ(contenu(banc_.dossier_packs() / kestrad), "v2.svg\n");
}

TEST_F(Packs, PresenceEtErreurs) {
  // The same unknown slug is a plain false when asking for presence, but an error when installing.
  EXPECT_FALSE(pack_present(banc_.app, "inconnu").value());
  EXPECT_EQ(erreur(installer("inconnu")), "Jeu inconnu");
  (void)banc_.etat.session.avec([](auto& s) { s.reset(); });
  EXPECT_EQ(erreur(installer()), "session");
  // Covers both refusals above: the unknown slug and the empty session are each caught before any
  // request leaves.
  EXPECT_TRUE(banc_.corps_recus("games/pack.php").empty());
}

TEST_F(Packs, OuvrirDossier) {
  EXPECT_EQ(erreur(ouvrir_dossier(banc_.app, "pack", "inconnu")), "Jeu inconnu");
  EXPECT_EQ(erreur(ouvrir_dossier(banc_.app, "pack", kestrad)), "absent");
  EXPECT_EQ(erreur(ouvrir_dossier(banc_.app, "jeu", kestrad)), "absent");

  // Empty folders are enough: opening depends on the folder being there, not on its files or on
  // installes.json.
  fs::create_directories(banc_.dossier_packs() / kestrad);
  fs::create_directories(banc_.dossier_jeux() / kestrad);
  EXPECT_TRUE(ouvrir_dossier(banc_.app, "pack", kestrad).has_value());
  EXPECT_TRUE(ouvrir_dossier(banc_.app, "jeu", kestrad).has_value());
  // The kind is matched exactly: "Pack" is not "pack" and falls through to the games folder, which
  // is why that folder appears twice in the list below.
  EXPECT_TRUE(ouvrir_dossier(banc_.app, "Pack", kestrad).has_value());
  EXPECT_EQ(banc_.plateforme.dossiers_ouverts(),
            (std::vector<fs::path>{banc_.dossier_packs() / kestrad, banc_.dossier_jeux() / kestrad,
                                   banc_.dossier_jeux() / kestrad}));
  banc_.plateforme.erreur_ouverture = "pas d'explorateur";
  // Unlike after an install, a failed opening is returned, since opening is all that was asked
  // for.
  EXPECT_EQ(erreur(ouvrir_dossier(banc_.app, "pack", kestrad)), "pas d'explorateur");
  // The opening error is still set, so getting this one instead shows that the folder is worked
  // out before the platform is asked to open it.
  banc_.plateforme.erreur_donnees = "dossier introuvable";
  EXPECT_EQ(erreur(ouvrir_dossier(banc_.app, "jeu", kestrad)), "dossier introuvable");
}

}  // namespace

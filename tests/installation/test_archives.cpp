// The archives the build makes for the stand-in service, served by service-demo itself and
// installed by the real routine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <fstream>
#include <string>

#include "catalogue/catalogue.hpp"
#include "installation/trouver_exe.hpp"
#include "outils_essai.hpp"
#include "serveur_tls.hpp"
#include "http/client_http.hpp"
#include "service_demo.hpp"
#include "telechargement/extraction.hpp"
#include "telechargement/minisign.hpp"
#include "telechargement/telechargement.hpp"
#include "config_deploiement.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;
using nlohmann::json;

namespace {

// The packaging program runs once for the whole suite and the tests only read what it made, each
// extracting or installing into a temporary folder of its own. A test that changed the archives
// would alter the result of the others.
class Archives : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dossier_ = new DossierTemporaire();
    signataire_ = new Signataire();
    auto d = dossier_->chemin();
    ecrire_texte(d / "jeu-demo", "#!/bin/sh\necho jeu\n");
    // One game only has a version here; the others must come out as 1.0.0 in games.json.
    ecrire_texte(d / "versions.json", "{\"vexora-kestrad\": \"2.3.4\"}");
    // The line ends with a shell redirection, so each path is quoted: a space in the build or
    // temporary folder would otherwise split an argument.
    const std::string ligne = guillemets(VXG_EMPAQUETER) + " --jeu-demo " + guillemets((d / "jeu-demo").string()) +
                              " --catalogue " + guillemets(std::string(VXG_BINARY_DIR) + "/genere/catalogue.json") +
                              " --cle " + guillemets(signataire_->cle_secrete().string()) + " --sortie " +
                              guillemets((d / "archives").string()) + " --versions " +
                              guillemets((d / "versions.json").string()) + " >/dev/null";
    ASSERT_EQ(executer(ligne), 0) << ligne;
  }
  // The two objects outlive each test's fixture, hence the pointers released here. Deleting a null
  // pointer does nothing, should the setup have stopped early.
  static void TearDownTestSuite() {
    delete signataire_;
    delete dossier_;
  }
  static void ecrire_texte(const fs::path& p, const std::string& t) { std::ofstream(p, std::ios::binary) << t; }
  static fs::path archives() { return dossier_->chemin() / "archives"; }

  static inline DossierTemporaire* dossier_ = nullptr;
  static inline Signataire* signataire_ = nullptr;
};

TEST_F(Archives, UnJeuEtUnPackSignesParJeuDuCatalogue) {
  const auto cle = lire_fichier_cle(signataire_->fichier_cle_publique()).value();
  for (const auto& jeu : catalogue()) {
    // Game and pack are checked alike, each against its own .sig file.
    for (const std::string& nom : {jeu.slug + ".zip", "pack-" + jeu.slug + ".zip"}) {
      SCOPED_TRACE(nom);
      const std::string octets = lire(archives() / nom);
      auto signature = lire_signature(lire(archives() / (nom + ".sig")));
      ASSERT_TRUE(signature.has_value()) << signature.error();
      VerificationMinisign v(cle, *signature);
      v.ajouter(octets);
      EXPECT_TRUE(v.terminer().has_value());
      // The name held by the signature is compared as well: an archive signed under another one's
      // name would pass the check of its bytes alone.
      EXPECT_EQ(v.nom_fichier(), nom);
    }
    DossierTemporaire tmp;
    ASSERT_TRUE(extraire_archive(archives() / (jeu.slug + ".zip"), tmp / "jeu").has_value());
    EXPECT_EQ(trouver_exe(tmp / "jeu"), tmp / "jeu" / (jeu.nom + ".exe"));
    struct stat st {};
    ASSERT_EQ(stat((tmp / "jeu" / (jeu.nom + ".exe")).c_str(), &st), 0);
    // The execute bit has to survive both the packaging and the extraction.
    EXPECT_NE(st.st_mode & S_IXUSR, 0u);
    auto fiche = json::parse(lire(tmp / "jeu" / "jeu.json"));
    EXPECT_EQ(fiche["court"], jeu.court);
    EXPECT_EQ(fiche["port"], jeu.port);

    ASSERT_TRUE(extraire_archive(archives() / ("pack-" + jeu.slug + ".zip"), tmp / "pack").has_value());
    // Icons are named after a route with its slashes turned into dashes: "a/b" is looked for as
    // icones/a-b.svg.
    std::string icone = jeu.routes.front();
    std::replace(icone.begin(), icone.end(), '/', '-');
    EXPECT_TRUE(fs::exists(tmp / "pack" / "icones" / (icone + ".svg")));
    EXPECT_TRUE(fs::exists(tmp / "pack" / "images" / (jeu.court + ".png")));
    // The eight bytes that open any PNG file; the extension alone would prove nothing about the
    // content.
    EXPECT_EQ(lire(tmp / "pack" / "images" / (jeu.court + ".png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
  }
}

TEST_F(Archives, GamesJsonAvecVersionsEtTailles) {
  auto liste = json::parse(lire(archives() / "games.json"));
  // The loop indexes the catalogue with the list's positions, so unequal sizes must stop the test
  // here. The order of the two is therefore checked too.
  ASSERT_EQ(liste.size(), catalogue().size());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const auto& jeu = catalogue()[i];
    EXPECT_EQ(liste[i]["id"], jeu.slug);
    EXPECT_EQ(liste[i]["name"], jeu.nom);
    EXPECT_EQ(liste[i]["version"], jeu.slug == "vexora-kestrad" ? "2.3.4" : "1.0.0");
    EXPECT_TRUE(liste[i]["size"].get<std::string>().ends_with(" Mo"));
  }
}

// service-demo serves the folder; the routine installs from it.
TEST_F(Archives, InstalleesDepuisServiceDemo) {
  // Declared first and so destroyed last, once the service that keeps its data in it is gone.
  DossierTemporaire tmp;
  const fs::path local(std::string(deploiement::dossier_deploiement_local));
  demo::Reglages reglages;
  reglages.donnees = tmp / "service";
  reglages.archives = archives();
  reglages.certificat = local / "serveur.pem";
  reglages.cle = local / "serveur.key";
  auto service = demo::ServiceDemo::creer(reglages);
  ASSERT_TRUE(service.has_value()) << service.error();
  // Port 0 lets the system choose a free port, so the origin can only be asked for after the
  // start, and the client's configuration is built from it.
  auto port = (*service)->demarrer(0);
  ASSERT_TRUE(port.has_value()) << port.error();
  const std::string origine = (*service)->origine();
  // This must be the key that signed the archives in SetUpTestSuite; a new Signataire would have
  // every download refused.
  auto config = config_essai(origine, signataire_->cle_publique());
  auto client = creer_client_http(config).value();

  for (const std::string slug : {"vexora-kestrad", "grux-tanvel"}) {
    auto jeu = tmp / "jeux" / slug;
    auto r = installer_archive(*client, config, origine + "/telechargements/" + slug + ".zip", tmp / "_telechargements", jeu,
                               nullptr);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_TRUE(trouver_exe(jeu).has_value());
    auto pack = tmp / "packs" / slug;
    // The pack goes through the same routine and the same working folder as the game; only the
    // address and the destination differ.
    r = installer_archive(*client, config, origine + "/telechargements/pack-" + slug + ".zip", tmp / "_telechargements",
                          pack, nullptr);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_TRUE(fs::exists(pack / "LISEZMOI.txt"));
  }
  (*service)->arreter();
}

}  // namespace

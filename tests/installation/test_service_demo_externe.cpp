// The stand-in service's archives, signed with the local deployment's key, downloaded from a
// service-demo that runs outside this program (scripts/tests/windows.sh starts the Linux one and
// gives its origin in VXG_SERVICE_DEMO) and installed by the real routine, into folders whose
// names are not ASCII.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/catalogue.hpp"
#include "config_deploiement.hpp"
#include "installation/trouver_exe.hpp"
#include "outils_essai.hpp"
#include "serveur_tls.hpp"
#include "http/client_http.hpp"
#include "telechargement/telechargement.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;

namespace {

TEST(ServiceDemoExterne, ChaqueJeuEtSonPackInstallesDansUnDossierNonAscii) {
  const char* origine = std::getenv("VXG_SERVICE_DEMO");
  ASSERT_NE(origine, nullptr) << "VXG_SERVICE_DEMO must give a running service-demo's origin "
                                 "(scripts/tests/windows.sh starts one)";
  DossierTemporaire tmp;
  const fs::path racine = tmp.chemin() / fs::path(u8"Zoé Dürr");  // char8_t: the text is UTF-8 on every system
  auto config = config_essai(origine, std::string(deploiement::cle_publique));
  auto client = creer_client_http(config);
  ASSERT_TRUE(client.has_value()) << client.error();

  for (const auto& jeu : catalogue()) {
    SCOPED_TRACE(jeu.slug);
    const fs::path dossier = racine / "jeux" / jeu.slug;
    auto r = installer_archive(**client, config, std::string(origine) + "/telechargements/" + jeu.slug + ".zip",
                               racine / "_telechargements", dossier, nullptr);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(trouver_exe(dossier), dossier / (jeu.nom + ".exe"));
    EXPECT_TRUE(fs::is_regular_file(dossier / "jeu.json"));

    const fs::path pack = racine / "packs" / jeu.slug;
    r = installer_archive(**client, config, std::string(origine) + "/telechargements/pack-" + jeu.slug + ".zip",
                          racine / "_telechargements", pack, nullptr);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_TRUE(fs::exists(pack / "LISEZMOI.txt"));
  }
}

// A signature made with another key is refused, whatever the service says.
TEST(ServiceDemoExterne, CleDUnAutreSignataireRefusee) {
  const char* origine = std::getenv("VXG_SERVICE_DEMO");
  ASSERT_NE(origine, nullptr) << "VXG_SERVICE_DEMO must give a running service-demo's origin";
  DossierTemporaire tmp;
  Signataire autre;
  auto config = config_essai(origine, autre.cle_publique());
  auto client = creer_client_http(config);
  ASSERT_TRUE(client.has_value()) << client.error();
  const std::string slug = catalogue().front().slug;
  auto r = installer_archive(**client, config, std::string(origine) + "/telechargements/" + slug + ".zip",
                             tmp / "_telechargements", tmp / "jeu", nullptr);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "Signature du fichier invalide : installation bloquée par sécurité.");
  EXPECT_FALSE(fs::exists(tmp / "jeu"));
}

}  // namespace

// The self-updater against an HTTPS server on 127.0.0.1, with signatures made by the real minisign.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "erreurs/erreurs.hpp"
#include "outils_essai.hpp"
#include "serveur_tls.hpp"
#include "http/client_http.hpp"
#include "shell/mise_a_jour/installation_paquet.hpp"
#include "shell/mise_a_jour/mise_a_jour.hpp"
#include "telechargement/minisign.hpp"

namespace vxg::shell {
namespace {
namespace fs = std::filesystem;
using essai::Reponse;

// Makes a file that starts like a Linux program: four magic bytes, then filler, so 300000 gives
// 300004 bytes. The literal is split because E is a hex digit and "\x7fE" would be read as one
// escape.
std::string programme(char remplissage, std::size_t taille) {
  std::string p = "\x7f" "ELF";
  p.append(taille, remplissage);
  return p;
}

// Gives each test a server, a signing key and a folder holding one installed program. The server
// and the signer are members, so they already exist when SetUp reads the origin and public key
// from them. The configuration accepts signatures from signataire_, which is why a second signer
// is enough to play a foreign key.
class MiseAJour : public ::testing::Test {
protected:
  void SetUp() override {
    config_ = essai::config_essai(serveur_.origine(), signataire_.cle_publique());
    auto client = creer_client_http(config_);
    ASSERT_TRUE(client) << client.error();
    client_ = *client;
    executable_ = dossier_ / "vexora-games";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // mode changes.
    std::ofstream(executable_, std::ios::binary) << ancien_;
    fs::permissions(executable_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }

  // Builds by hand what the manifest would have offered, so the install tests do not depend on the
  // manifest's parsing. The signature is wrapped in base64 because that is how an offer carries
  // it.
  MiseAJourOfferte offre(const std::string& signature) const {
    return {"0.2.0", "", "", serveur_.origine() + "/maj/vexora-games", essai::base64(signature)};
  }
  // Only the program itself is left in its folder, whatever happened.
  void seul_le_programme_reste(const std::string& contenu) const {
    // The listing must match exactly, so a leftover download or a kept previous program fails
    // here.
    EXPECT_EQ(essai::contenu(dossier_.chemin()), "vexora-games\n");
    // Compared as a bool: EXPECT_EQ would print both binaries whole on a mismatch.
    EXPECT_TRUE(essai::lire(executable_) == contenu);
  }

  essai::ServeurTls serveur_;
  essai::Signataire signataire_;
  essai::DossierTemporaire dossier_;
  Config config_;
  std::shared_ptr<ClientHttp> client_;
  fs::path executable_;
  const std::string ancien_ = programme('a', 1000);
};

TEST_F(MiseAJour, ManifestOffersANewerVersionForThisPlatform) {
  serveur_.servir("/games-launcher/latest.json",
                  Reponse{200, R"({"version":"0.2.0","notes":"n","pub_date":"d","platforms":{"linux-x86_64":)"
                               R"({"url":"https://exemple.test/p","signature":"cw=="}}})"});
  auto r = chercher_mise_a_jour(*client_, config_);
  ASSERT_TRUE(r) << r.error();
  // Two layers: the outer result says whether the check worked, the inner optional whether there
  // is something to install.
  ASSERT_TRUE(r->has_value());
  EXPECT_EQ((*r)->version, "0.2.0");
  EXPECT_EQ((*r)->url, "https://exemple.test/p");

  // No platforms at all, and still no error: a version that is not newer ends the check before the
  // platform entry is needed.
  serveur_.servir("/games-launcher/latest.json", Reponse{200, R"({"version":"0.1.1"})"});
  auto rien = chercher_mise_a_jour(*client_, config_);
  ASSERT_TRUE(rien) << rien.error();
  EXPECT_FALSE(rien->has_value());

  serveur_.servir("/games-launcher/latest.json", Reponse{404, ""});
  // A missing manifest is an error, not the silent "nothing new" of the case above.
  EXPECT_EQ(essai::erreur(chercher_mise_a_jour(*client_, config_)), "manifeste de mise à jour : réponse 404");
}

TEST_F(MiseAJour, VerifiedProgramReplacesTheOldOneWithProgress) {
  const auto nouveau = programme('n', 300000);
  serveur_.servir("/maj/vexora-games", Reponse{.corps = nouveau, .morceau = 16384});
  std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> etapes;
  auto r = installer_mise_a_jour(*client_, config_, offre(signataire_.signer(nouveau, "")), executable_,
                                 [&](std::uint64_t recu, std::optional<std::uint64_t> total) {
                                   etapes.emplace_back(recu, total);
                                 });
  ASSERT_TRUE(r) << r.error();
  // The old program waits beside the new one until the new one has started.
  EXPECT_EQ(essai::contenu(dossier_.chemin()), ".vexora-games.precedent\nvexora-games\n");
  EXPECT_TRUE(essai::lire(executable_) == nouveau);
  // The previous program is kept byte for byte, so it could be put back.
  EXPECT_TRUE(essai::lire(dossier_ / ".vexora-games.precedent") == ancien_);
  // The downloaded file must be made executable, or the next start would fail.
  EXPECT_TRUE((fs::status(executable_).permissions() & fs::perms::owner_exec) != fs::perms::none);
  // At least an opening call with 0 received and a final one. Here the last pair is 300004 of
  // 300004, so the total is known and the count reaches it.
  ASSERT_GE(etapes.size(), 2u);
  EXPECT_EQ(etapes.front().first, 0u);
  EXPECT_EQ(etapes.back(), (std::pair<std::uint64_t, std::optional<std::uint64_t>>{nouveau.size(), nouveau.size()}));
}

TEST_F(MiseAJour, EveryFailureLeavesTheRunningProgramAlone) {
  const auto nouveau = programme('n', 200000);
  struct Cas {
    const char* nom;
    Reponse reponse;
    std::string signature;
    // Left empty when only the refusal matters and the exact text is not checked, as for the cut
    // body.
    std::string erreur;
  };
  // Each row is stopped by a different check. The modified file has the same size as the signed
  // one, so only the signature can tell them apart. The shell script is correctly signed, so it
  // passes that check and is stopped by the test on the file's format.
  const Cas cas[] = {
      {"fichier modifié", Reponse{.corps = programme('x', 200000)}, signataire_.signer(nouveau, ""),
       texte_de<Erreur::signature_fausse>()},
      {"corps coupé", Reponse{.corps = nouveau, .coupe_apres = 70000}, signataire_.signer(nouveau, ""), ""},
      {"fichier absent", Reponse{404, "absent"}, signataire_.signer(nouveau, ""),
       "mise à jour : le serveur a répondu 404"},
      {"signature illisible", Reponse{.corps = nouveau}, "pas une signature", texte_de<Erreur::signature_invalide>()},
      {"pas un programme", Reponse{.corps = "#!/bin/sh\necho pirate\n"},
       signataire_.signer("#!/bin/sh\necho pirate\n", ""),
       "mise à jour : le fichier reçu n'est pas un programme pour ce système"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    serveur_.servir("/maj/vexora-games", c.reponse);
    auto r = installer_mise_a_jour(*client_, config_, offre(c.signature), executable_, [](auto, auto) {});
    ASSERT_FALSE(r);
    if (!c.erreur.empty()) {
      EXPECT_EQ(r.error(), c.erreur);
    }
    // Run after each row, so one failure cannot leave something behind that hides in the next.
    seul_le_programme_reste(ancien_);
  }
}

TEST_F(MiseAJour, ServerThatStopsSendingIsGivenUpAfterTheStallDelay) {
  // A client of its own, with a stall delay of one second in place of the default.
  auto client = creer_client_http(config_, std::chrono::seconds(1));
  ASSERT_TRUE(client) << client.error();
  const auto nouveau = programme('n', 300000);
  // The server goes quiet after 100000 of the 300004 bytes and stays so for 30 s. The bound of 10
  // s below lies between the two delays: reaching it would mean the client waited for the server
  // instead of applying its own limit.
  serveur_.servir("/maj/vexora-games", Reponse{.corps = nouveau, .morceau = 16384, .muet_apres = 100000, .muet_ms = 30000});
  const auto debut = std::chrono::steady_clock::now();
  auto r = installer_mise_a_jour(**client, config_, offre(signataire_.signer(nouveau, "")), executable_, [](auto, auto) {});
  const auto duree = std::chrono::steady_clock::now() - debut;
  ASSERT_FALSE(r);
  // Only the start is compared, since the cause that follows is not fixed here.
  EXPECT_TRUE(r.error().starts_with("Téléchargement interrompu, réessaie : ")) << r.error();
  EXPECT_LT(duree, std::chrono::seconds(10));
  seul_le_programme_reste(ancien_);
}

TEST_F(MiseAJour, DownloadIsPacedByTheClientsLimitLikeEveryDownload) {
  // 102400 bytes per second, so the 200004 bytes below need about 1.95 s.
  constexpr std::uint64_t limite = 100 * 1024;
  auto client = creer_client_http(config_, delai_blocage_defaut, []() -> std::optional<std::uint64_t> { return limite; });
  ASSERT_TRUE(client) << client.error();
  const auto nouveau = programme('n', 200000);
  serveur_.servir("/maj/vexora-games", Reponse{.corps = nouveau, .morceau = 16384});
  const auto debut = std::chrono::steady_clock::now();
  auto r = installer_mise_a_jour(**client, config_, offre(signataire_.signer(nouveau, "")), executable_, [](auto, auto) {});
  const std::chrono::duration<double> duree = std::chrono::steady_clock::now() - debut;
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(essai::lire(executable_) == nouveau);
  // Only a lower bound, with a tenth of slack: 0.9 × 1.95 s, or about 1.76 s. A slow machine can
  // take longer without failing the test, but an unpaced download from the same machine would
  // finish far sooner.
  EXPECT_GE(duree.count(), 0.9 * static_cast<double>(nouveau.size()) / limite);
}

TEST_F(MiseAJour, SignatureOfAnotherKeyIsRefusedBeforeDownloading) {
  essai::Signataire autre;
  const auto nouveau = programme('n', 1000);
  serveur_.servir("/maj/vexora-games", Reponse{.corps = nouveau});
  auto r = installer_mise_a_jour(*client_, config_, offre(autre.signer(nouveau, "")), executable_, [](auto, auto) {});
  ASSERT_FALSE(r);
  // A minisign signature names the key that made it, so a foreign one can be turned down without
  // the file. Zero requests proves the refusal came first.
  EXPECT_EQ(serveur_.requetes("/maj/vexora-games"), 0);
  seul_le_programme_reste(ancien_);
}

// Installed where this user cannot write (as under /usr/bin for a user): the updater says so before
// downloading anything, and the program and its folder stay as they were. Root writes anywhere, so
// the updater runs in a child that gave up root.
TEST_F(MiseAJour, ProgramInAFolderThisUserCannotWriteIsRefusedBeforeDownloading) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs two users: run as root to drop to nobody";
  const auto nouveau = programme('n', 1000);
  serveur_.servir("/maj/vexora-games", Reponse{.corps = nouveau});
  const fs::path dossier = dossier_ / "systeme";
  fs::create_directories(dossier);
  const fs::path executable = dossier / "vexora-games";
  fs::copy_file(executable_, executable);
  // The copy in the subfolder becomes the only program, which lets the final listing be exact.
  fs::remove(executable_);
  // Order matters: the path is opened up first, then the line below sets the subfolder back to
  // 0755. The other user can then reach and read the program but not create or rename anything
  // beside it.
  essai::ouvrir_a_tous(dossier_.chemin(), dossier);
  fs::permissions(dossier, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);

  // Signed here, before the switch of user, so the child only has to use the finished offer.
  const auto signee = offre(signataire_.signer(nouveau, ""));
  auto texte = essai::en_tant_que_nobody([&] {
    auto r = installer_mise_a_jour(*client_, config_, signee, executable, [](auto, auto) {});
    // The outcome is turned into text to be handed back; "succès" can never equal the expected
    // error, so an install that went through fails the comparison.
    return r ? std::string("succès") : r.error();
  });

  EXPECT_EQ(texte, texte_de<Erreur::maj_dossier_protege>());
  EXPECT_EQ(serveur_.requetes("/maj/vexora-games"), 0);
  // The folder and the program in it, and no temporary file from an attempt.
  EXPECT_EQ(essai::contenu(dossier_.chemin()), "systeme\nsysteme/vexora-games\n");
  EXPECT_TRUE(essai::lire(executable) == ancien_);
}

}  // namespace
}  // namespace vxg::shell

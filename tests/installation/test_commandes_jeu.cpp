// installer_jeu, desinstaller_jeu and jeux_installes against the in-process service.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "banc.hpp"
#include "etat/installes.hpp"
#include "installation/commandes_installation.hpp"
#include "http/client_http.hpp"
#include "telechargement/extraction.hpp"
#include "zip_ecrit.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;

namespace {

const std::string kestrad = "vexora-kestrad";

// Each test has a bench of its own, hence empty folders, no registry and a server without answers:
// an archive must be published, or an answer scripted, before a command can succeed.
class CommandesJeu : public ::testing::Test {
protected:
  fs::path dossier_jeu(const std::string& slug = kestrad) const { return banc_.dossier_jeux() / slug; }
  // The version is the caller's: the bench's answers carry none, and the registry records what is
  // passed here.
  std::expected<void, std::string> installer(const std::string& version, const std::string& slug = kestrad) {
    return installer_jeu(banc_.app, banc_.etat, banc_.partage, slug, version);
  }
  // Read as raw text, so the comparisons also cover the layout and the order of the keys.
  std::string registre() const { return lire(banc_.registre()); }

  Banc banc_;
};

TEST_F(CommandesJeu, InstalleEnregistreEtListe) {
  // The archive wraps the game in a folder of its own, which is kept under the slug's folder:
  // vexora-kestrad/VEXORA KESTRAD/VEXORA KESTRAD.exe.
  const std::string archive = archive_jeu("VEXORA KESTRAD.exe", "VEXORA KESTRAD");
  banc_.publier_jeu(kestrad, archive);
  auto r = installer("1.2.0");
  ASSERT_TRUE(r.has_value()) << r.error();

  // Comparing with a list of one element also checks that the service was asked once only. The
  // token is the session that Banc sets.
  EXPECT_EQ(banc_.corps_recus("game-url.php"),
            std::vector<std::string>{"{\"game_id\":\"vexora-kestrad\",\"token\":\"" + std::string(64, 'a') + "\"}"});
  const auto exe = dossier_jeu() / "VEXORA KESTRAD" / "VEXORA KESTRAD.exe";
#ifdef _WIN32
  EXPECT_TRUE(fs::is_regular_file(exe));  // no execute bit on Windows: the name makes a program
#else
  struct stat st {};
  ASSERT_EQ(stat(exe.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IXUSR, 0u) << "the game stays executable";
#endif
  EXPECT_EQ(registre(), "{\n  \"vexora-kestrad\": \"1.2.0\"\n}");
  EXPECT_EQ(jeux_installes(banc_.app).value(), nlohmann::json({{"vexora-kestrad", "1.2.0"}}));

  auto evenements = banc_.evenements();
  ASSERT_FALSE(evenements.empty());
  // Only the last event is compared, where the bytes received equal the total; the earlier ones
  // are left free.
  EXPECT_EQ(evenements.back().first, "progres");
  EXPECT_EQ(evenements.back().second, "{\"recu\":" + std::to_string(archive.size()) +
                                          ",\"slug\":\"vexora-kestrad\",\"total\":" + std::to_string(archive.size()) + "}");
  // An empty listing: neither the archive nor a partial download stays behind.
  EXPECT_EQ(contenu(banc_.tmp / "local" / "com.vexora.games" / "_telechargements"), "");
}

TEST_F(CommandesJeu, MiseAJourRemplaceLeDossierEntier) {
  banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe"));
  ASSERT_TRUE(installer("1.0.0").has_value());
  // A file that neither archive contains. Its absence afterwards shows that the folder is
  // replaced, not merged with the new version.
  ecrire(dossier_jeu() / "sauvegarde.txt", "écrit par le jeu");
  banc_.publier_jeu(kestrad, zip({fichier("Nouveau.exe", "v2", 0100755)}));
  auto r = installer("2.0.0");
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(contenu(dossier_jeu()), "Nouveau.exe\n");
  EXPECT_EQ(registre(), "{\n  \"vexora-kestrad\": \"2.0.0\"\n}");
  // The .ancien neighbour of the game folder must not outlive a successful update.
  EXPECT_FALSE(fs::exists(dossier_voisin(dossier_jeu(), ".ancien")));
}

// The service's answer decides; nothing is installed and the registry stays as it was.
TEST_F(CommandesJeu, ReponsesDuService) {
  const std::string origine = banc_.serveur.origine();
  struct Cas {
    int status;
    std::string json;
    std::string jeu;   // installer_jeu's error
    std::string pack;  // installer_pack's error
  };
  const std::string refus = "Téléchargement refusé : seule une adresse " + origine + "/ est autorisée.";
  // The two commands part on the 401 only, which the game reports as "session" and the pack as
  // "serveur". The array row is valid JSON but not an object, and the 500 row has a well-formed
  // body, so the status must count before the content. In the last row the address itself is
  // refused, with a message that names the permitted origin.
  const Cas cas[] = {
      {401, "{\"ok\":false,\"error\":\"session\"}", "session", "serveur"},
      {403, "{\"ok\":false,\"error\":\"non_possede\"}", "non_possede", "non_possede"},
      {200, "{\"ok\":true}", "serveur", "serveur"},
      {200, "{\"ok\":true,\"url\":42}", "serveur", "serveur"},
      {200, "[\"" + origine + "/telechargements/x.zip\"]", "serveur", "serveur"},
      {200, "<html>maintenance</html>", "serveur", "serveur"},
      {500, "{\"ok\":true,\"url\":\"" + origine + "/telechargements/vexora-kestrad.zip\"}", "serveur", "serveur"},
      {200, "{\"ok\":true,\"url\":\"https://ailleurs.example/vexora-kestrad.zip\"}", refus, refus},
  };
  // Another game is registered first, so that "unchanged" is compared with real content rather
  // than with a missing file.
  ASSERT_TRUE(modifier_installes(banc_.app, [](Installes& i) { i["vexora-bromli"] = "1.0.0"; }).has_value());
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.json);
    banc_.repondre("game-url.php", c.status, c.json);
    banc_.repondre("games/pack.php", c.status, c.json);
    EXPECT_EQ(erreur(installer("9.9.9")), c.jeu);
    EXPECT_EQ(erreur(installer_pack(banc_.app, banc_.etat, banc_.partage, kestrad)), c.pack);
    // The cases share one bench, so these checks also guarantee that the next case starts from the
    // same state.
    EXPECT_EQ(registre(), "{\n  \"vexora-bromli\": \"1.0.0\"\n}");
    EXPECT_FALSE(fs::exists(dossier_jeu()));
    EXPECT_FALSE(fs::exists(banc_.dossier_packs() / kestrad));
    EXPECT_EQ(contenu(banc_.tmp / "local" / "com.vexora.games" / "_telechargements"), "");
  }
}

TEST_F(CommandesJeu, AvantLeService) {
  // The archive is available, so the refusals below cannot come from a missing answer of the
  // service.
  banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe"));
  // Slugs are matched with their case: the same name in capitals is an unknown game, as is an
  // empty one.
  EXPECT_EQ(erreur(installer("1.0.0", "VEXORA-KESTRAD")), "Jeu inconnu");
  EXPECT_EQ(erreur(installer("1.0.0", "")), "Jeu inconnu");
  (void)banc_.etat.session.avec([](auto& s) { s.reset(); });
  EXPECT_EQ(erreur(installer("1.0.0")), "session");
  // Covers the three refusals above: the slug and the session are both checked before any request.
  EXPECT_TRUE(banc_.corps_recus("game-url.php").empty()) << "nothing was asked of the service";

  (void)banc_.etat.session.avec([](auto& s) { s = std::string(64, 'b'); });
  std::uint16_t port_ferme;
  {
    // Lives just long enough to obtain a port. Once the block ends the server is destroyed and
    // nothing of the test listens there, which gives the network error expected below.
    ServeurTls ephemere;
    port_ferme = ephemere.port();
  }
  banc_.app.config.origine_service = "https://127.0.0.1:" + std::to_string(port_ferme);
  EXPECT_EQ(erreur(installer("1.0.0")), "reseau");
  EXPECT_FALSE(fs::exists(banc_.registre()));
}

TEST_F(CommandesJeu, EchecDInstallationNeToucheNiDossierNiRegistre) {
  banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe"));
  ASSERT_TRUE(installer("1.0.0").has_value());
  const std::string avant = contenu(dossier_jeu());
  // publier signs this archive like any other, so the failure comes from the extraction and not
  // from the signature. The entry would otherwise land beside the game folder.
  banc_.publier_jeu(kestrad, zip({fichier("../evade.exe", "x", 0100755)}));
  EXPECT_EQ(erreur(installer("2.0.0")), "Extraction impossible : Path contains '..'");
  EXPECT_EQ(contenu(dossier_jeu()), avant);
  EXPECT_EQ(registre(), "{\n  \"vexora-kestrad\": \"1.0.0\"\n}");
}

TEST_F(CommandesJeu, RegistreIllisibleRemplaceALaProchaineInstallation) {
  // Two ways of being unreadable: valid JSON whose version is a number, then a trailing comma that
  // breaks the syntax. In both, the vexora-bromli entry is lost and the registry starts again with
  // the installed game alone.
  for (const std::string texte : {"{\"vexora-bromli\": 3}", "{\"vexora-bromli\": \"1.0\",}"}) {
    fs::create_directories(banc_.dossier_jeux());
    ecrire(banc_.registre(), texte);
    banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe"));
    ASSERT_TRUE(installer("1.0.0").has_value());
    EXPECT_EQ(registre(), "{\n  \"vexora-kestrad\": \"1.0.0\"\n}") << texte;
  }
}

#ifndef _WIN32
// A running game holds its folder: simulated by a folder that the launcher's user may not move
// (a sticky parent and a game folder of another user).
TEST_F(CommandesJeu, MiseAJourImpossibleLaisseJeuEtRegistre) {
  if (geteuid() != 0) GTEST_SKIP() << "needs two users: run as root to drop to nobody";
  banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe"));
  ASSERT_TRUE(installer("1.0.0").has_value());
  const std::string avant = contenu(dossier_jeu());
  const auto donnees = banc_.tmp / "local" / "com.vexora.games";
  // The download has to succeed as nobody for the update to reach the replacement of the folder,
  // so its working folder must exist and be open to that user.
  fs::create_directories(donnees / "_telechargements");
  ouvrir_a_tous(banc_.tmp.chemin(), donnees / "_telechargements");
  // In a sticky folder that all may write to, an entry can be renamed or deleted only by its
  // owner, the folder's owner or root. So nobody can create new entries here but cannot move
  // root's game folder. Set after the call that opens the path.
  fs::permissions(banc_.dossier_jeux(), fs::perms::all | fs::perms::sticky_bit);
  banc_.publier_jeu(kestrad, zip({fichier("Nouveau.exe", "v2", 0100755)}));

  auto texte = en_tant_que_nobody([&] {
    Partage partage;
    partage.client = creer_client_http(banc_.app.config).value();
    auto r = installer_jeu(banc_.app, banc_.etat, partage, kestrad, "2.0.0");
    // Success is turned into a text of its own, so an update that wrongly went through fails the
    // comparison and shows why.
    return r ? std::string("succès") : r.error();
  });
  EXPECT_EQ(texte, "Mise à jour impossible : ferme le jeu (ou tout ce qui utilise ses fichiers) puis réessaie.");
  EXPECT_EQ(contenu(dossier_jeu()), avant);
  EXPECT_EQ(registre(), "{\n  \"vexora-kestrad\": \"1.0.0\"\n}");
  // What the failed attempt made is cleaned up too: the neighbour meant for the new version and
  // the downloaded file.
  EXPECT_FALSE(fs::exists(dossier_voisin(dossier_jeu(), ".nouveau")));
  EXPECT_FALSE(fs::exists(donnees / "_telechargements" / "vexora-kestrad.zip.part"));
}
#endif

TEST_F(CommandesJeu, JeuxInstallesSelonLeDisque) {
  // One level down, so the search for an executable must go into subfolders.
  fs::create_directories(dossier_jeu("vexora-kestrad") / "Bin");
  ecrire(dossier_jeu("vexora-kestrad") / "Bin" / "Kestrad.exe", "x");
  fs::create_directories(dossier_jeu("vexora-orvane"));
  ecrire(dossier_jeu("vexora-orvane") / "UnityPlayer.exe", "x");  // its executable was removed by hand
  fs::create_directories(dossier_jeu("quillot"));
  ecrire(dossier_jeu("quillot") / "Quillot.exe", "x");  // on disk, not registered
  // Of the three registered games only vexora-kestrad has a usable executable on disk:
  // vexora-orvane keeps just UnityPlayer.exe, which does not count, and zandor has no folder. A
  // game is listed when the registry and the disk agree.
  const std::string texte =
      "{\n  \"vexora-kestrad\": \"1.0.0\",\n  \"vexora-orvane\": \"2.0.0\",\n  \"zandor\": \"3.0.0\"\n}";
  ecrire(banc_.registre(), texte);

  EXPECT_EQ(jeux_installes(banc_.app).value(), nlohmann::json({{"vexora-kestrad", "1.0.0"}}));
  EXPECT_EQ(registre(), texte) << "the file itself is not rewritten";
  banc_.plateforme.erreur_donnees = "dossier introuvable";
  // Without a data folder the answer is an empty list, not an error.
  EXPECT_EQ(jeux_installes(banc_.app).value(), nlohmann::json::object());
}

TEST_F(CommandesJeu, Desinstaller) {
  banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe"));
  ASSERT_TRUE(installer("1.0.0").has_value());
  fs::create_directories(banc_.dossier_packs() / kestrad);
  // A second entry shows that uninstalling removes one game's line only; it serves again below for
  // a game without a folder.
  ASSERT_TRUE(modifier_installes(banc_.app, [](Installes& i) { i["zandor"] = "3.0.0"; }).has_value());

  ASSERT_TRUE(desinstaller_jeu(banc_.app, kestrad).has_value());
  EXPECT_FALSE(fs::exists(dossier_jeu()));
  EXPECT_EQ(registre(), "{\n  \"zandor\": \"3.0.0\"\n}");
  EXPECT_TRUE(fs::exists(banc_.dossier_packs() / kestrad)) << "the pack stays";

  // Registered but never on disk: the registry loses it all the same.
  EXPECT_TRUE(desinstaller_jeu(banc_.app, "zandor").has_value());
  // The emptied registry stays as an empty object; the file is not deleted.
  EXPECT_EQ(registre(), "{}");
  EXPECT_EQ(erreur(desinstaller_jeu(banc_.app, "Zandor")), "Jeu inconnu");
  banc_.plateforme.erreur_donnees = "dossier introuvable";
  // Here the platform's error is passed on, whereas jeux_installes answers with an empty list in
  // the same situation.
  EXPECT_EQ(erreur(desinstaller_jeu(banc_.app, kestrad)), "dossier introuvable");
}

// fork and SIGKILL from here on: POSIX only.
#ifndef _WIN32
// Stopped while uninstalling (a crash, the window closed): the game folder is whole or gone, never
// half deleted and still listed; the next uninstall clears what the stop left.
TEST_F(CommandesJeu, DesinstallationInterrompueNeLaissePasUnJeuAMoitie) {
  banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe"));
  ASSERT_TRUE(installer("1.0.0").has_value());
  // Many files, as real games have, so that deleting them takes a while.
  fs::create_directories(dossier_jeu() / "donnees");
  for (int i = 0; i < 20000; ++i) std::ofstream(dossier_jeu() / "donnees" / std::to_string(i)) << i;
  // Counts files and folders alike, and gives 0 when the game folder is gone. The error_code forms
  // matter: the child deletes entries while this walks over them, and an exception would end the
  // test.
  auto nombre = [this] {
    std::size_t n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dossier_jeu(), ec), fin; !ec && it != fin; it.increment(ec)) ++n;
    return n;
  };
  // 20004 here: the 20000 files, their folder and the archive's three files.
  const std::size_t total = nombre();

  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    (void)desinstaller_jeu(banc_.app, kestrad);
    // Ends the child without running destructors. If it went on, it would play the rest of the
    // test a second time and remove the temporary folder that the parent still uses.
    _exit(0);
  }
  // Killed as soon as the game folder starts to change.
  while (fs::exists(dossier_jeu()) && nombre() == total) {
  }
  // SIGKILL cannot be caught, so no cleanup runs in the child, as in a crash.
  kill(enfant, SIGKILL);
  // Waits until the child is really gone, so that it changes nothing more on disk during the
  // checks.
  waitpid(enfant, nullptr, 0);

  // The moment of the kill is not controlled, so both outcomes are accepted: a whole folder, or
  // none and a game no longer listed, whatever the registry still says.
  if (fs::exists(dossier_jeu())) {
    EXPECT_EQ(nombre(), total) << "half deleted";
  } else {
    EXPECT_EQ(jeux_installes(banc_.app).value(), nlohmann::json::object());
  }
  // Must succeed from either state, even when the game folder has already gone.
  ASSERT_TRUE(desinstaller_jeu(banc_.app, kestrad).has_value());
  // The registry is alone in the folder: nothing the interrupted run set aside remains next to it.
  EXPECT_EQ(contenu(banc_.dossier_jeux()), "installes.json\n");
  EXPECT_EQ(registre(), "{}");
}

TEST_F(CommandesJeu, DesinstallerUnJeuQuiTientSesFichiers) {
  if (geteuid() != 0) GTEST_SKIP() << "needs two users: run as root to drop to nobody";
  banc_.publier_jeu(kestrad, archive_jeu("VEXORA KESTRAD.exe"));
  ASSERT_TRUE(installer("1.0.0").has_value());
  // Opens the way to the games folder for the other user, while the game itself was installed by
  // root.
  ouvrir_a_tous(banc_.tmp.chemin(), banc_.dossier_jeux());
  auto texte = en_tant_que_nobody([&] {
    auto r = desinstaller_jeu(banc_.app, kestrad);
    return r ? std::string("succès") : r.error();
  });
  EXPECT_EQ(texte, "Ferme le jeu avant de le désinstaller.");
  // The entry stays with the refusal, so the game is still listed and can be uninstalled later.
  EXPECT_EQ(registre(), "{\n  \"vexora-kestrad\": \"1.0.0\"\n}");
  EXPECT_EQ(jeux_installes(banc_.app).value(), nlohmann::json({{"vexora-kestrad", "1.0.0"}}));
}
#endif

}  // namespace

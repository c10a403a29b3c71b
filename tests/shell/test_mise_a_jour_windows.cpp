// The self-updater on Windows: the new version's installer downloaded from an HTTPS server on
// 127.0.0.1, verified with the real minisign, kept beside the program; then the real installer (the
// build's, and a newer one made by scripts/windows/installeur.sh) started as the updater starts it.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "erreurs/erreurs.hpp"
#include "http/client_http.hpp"
#include "outils_essai.hpp"
#include "serveur_tls.hpp"
#include "shell/mise_a_jour/mise_a_jour.hpp"
#include "shell/mise_a_jour/remplacement.hpp"

namespace vxg::shell {
namespace {
namespace fs = std::filesystem;
using essai::Reponse;

// Relative to HKEY_CURRENT_USER, where the installer registers the version and folder it
// installed. valeur_installee reads it, and the test with the real installer uses it to learn when
// an install or uninstall is done.
constexpr const wchar_t* cle_desinstallation = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VexoraGames";

// "MZ" opens every Windows executable, and the rest is filler: 300000 gives 300002 bytes. Such a
// file passes a check of its first bytes but could not run; the tests that use it never start it.
std::string programme(char remplissage, std::size_t taille) {
  std::string p = "MZ";
  p.append(taille, remplissage);
  return p;
}

// Same arrangement as for Linux, with an .exe as the installed program and an installer as the
// thing downloaded. The installed program must keep its bytes throughout these tests, since only a
// started installer would change it.
class MiseAJourWindows : public ::testing::Test {
protected:
  void SetUp() override {
    config_ = essai::config_essai(serveur_.origine(), signataire_.cle_publique());
    auto client = creer_client_http(config_);
    ASSERT_TRUE(client) << client.error();
    client_ = *client;
    executable_ = dossier_ / "vexora-games.exe";
    std::ofstream(executable_, std::ios::binary) << ancien_;
  }

  // An offer as the manifest would give it, pointing at the path where the tests serve their
  // installer.
  MiseAJourOfferte offre(const std::string& signature) const {
    return {"0.2.0", "", "", serveur_.origine() + "/maj/setup.exe", essai::base64(signature)};
  }

  essai::ServeurTls serveur_;
  essai::Signataire signataire_;
  essai::DossierTemporaire dossier_;
  Config config_;
  std::shared_ptr<ClientHttp> client_;
  fs::path executable_;
  const std::string ancien_ = programme('a', 1000);
};

TEST_F(MiseAJourWindows, ManifestGivesTheWindowsEntry) {
  // Both platforms are listed with different addresses and signatures, so taking the wrong entry,
  // or mixing fields from the two, shows up below.
  serveur_.servir("/games-launcher/latest.json",
                  Reponse{200, R"({"version":"0.2.0","platforms":{)"
                               R"("linux-x86_64":{"url":"https://exemple.test/vexora-games","signature":"cw=="},)"
                               R"("windows-x86_64":{"url":"https://exemple.test/setup.exe","signature":"dw=="}}})"});
  auto r = chercher_mise_a_jour(*client_, config_);
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(r->has_value());
  EXPECT_EQ((*r)->url, "https://exemple.test/setup.exe");
  EXPECT_EQ((*r)->signature, "dw==");
}

// The program stays as it is: the installer is what changes it, once started.
TEST_F(MiseAJourWindows, VerifiedInstallerIsKeptBesideTheProgram) {
  // Two rounds with different bytes in the same folder: the second has to write over the installer
  // kept by the first, and the content check tells 'm' from 'n'.
  for (char remplissage : {'n', 'm'}) {
    SCOPED_TRACE(remplissage);
    const auto installeur = programme(remplissage, 300000);
    serveur_.servir("/maj/setup.exe", Reponse{.corps = installeur, .morceau = 16384});
    // Holds the last progress reported, which must reach the full 300002 bytes.
    std::uint64_t dernier = 0;
    auto r = installer_mise_a_jour(*client_, config_, offre(signataire_.signer(installeur, "")), executable_,
                                   [&](std::uint64_t recu, std::optional<std::uint64_t>) { dernier = recu; });
    ASSERT_TRUE(r) << r.error();
    // A second update replaces the installer an earlier one kept.
    EXPECT_EQ(essai::contenu(dossier_.chemin()), ".vexora-games.exe.installeur.exe\nvexora-games.exe\n");
    EXPECT_TRUE(essai::lire(chemin_installeur(executable_)) == installeur);
    EXPECT_TRUE(essai::lire(executable_) == ancien_);
    EXPECT_EQ(dernier, installeur.size());
  }
  // The program the installer started again no longer needs it.
  oublier_precedent(executable_);
  EXPECT_EQ(essai::contenu(dossier_.chemin()), "vexora-games.exe\n");
}

TEST_F(MiseAJourWindows, EveryFailureKeepsNoInstaller) {
  const auto installeur = programme('n', 200000);
  struct Cas {
    const char* nom;
    Reponse reponse;
    std::string signature;
    std::string erreur;
  };
  // The last row is a correctly signed file with a Linux program's first bytes. Its signature is
  // good, so the refusal can only come from the check that the file is a program for this system.
  const Cas cas[] = {
      {"fichier modifié", Reponse{.corps = programme('x', 200000)}, signataire_.signer(installeur, ""),
       texte_de<Erreur::signature_fausse>()},
      {"fichier absent", Reponse{404, "absent"}, signataire_.signer(installeur, ""),
       "mise à jour : le serveur a répondu 404"},
      {"pas un programme", Reponse{.corps = "\x7f" "ELF programme"}, signataire_.signer("\x7f" "ELF programme", ""),
       "mise à jour : le fichier reçu n'est pas un programme pour ce système"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    serveur_.servir("/maj/setup.exe", c.reponse);
    auto r = installer_mise_a_jour(*client_, config_, offre(c.signature), executable_, [](auto, auto) {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.erreur);
    // Neither a partial download nor a refused installer may stay: the program is the only entry.
    EXPECT_EQ(essai::contenu(dossier_.chemin()), "vexora-games.exe\n");
    EXPECT_TRUE(essai::lire(executable_) == ancien_);
  }
}

TEST(LigneInstalleur, PassiveRestartIntoTheProgramsFolderLastAndUnquoted) {
  // The installer's own path is quoted because it contains a space. The folder after /D= is not:
  // it runs to the end of the line, spaces included, so any option placed after it would be taken
  // as part of the folder's name.
  EXPECT_EQ(ligne_installeur(L"C:\\Programmes\\Vexora Games\\.vexora-games.exe.installeur.exe",
                             L"C:\\Users\\Zoé Dürr\\Vexora Games"),
            L"\"C:\\Programmes\\Vexora Games\\.vexora-games.exe.installeur.exe\" /PASSIVE /RELANCER "
            L"/D=C:\\Users\\Zoé Dürr\\Vexora Games");
}

// --- With the real installer ---

std::wstring valeur_installee(const wchar_t* nom) {
  wchar_t tampon[1024];
  // In bytes, not characters, as RegGetValueW expects.
  DWORD taille = sizeof tampon;
  // Only a string value is accepted. A missing key, a missing value, another type or a text too
  // long for the buffer all give "", which is how the test below sees that the program is no
  // longer registered.
  if (RegGetValueW(HKEY_CURRENT_USER, cle_desinstallation, nom, RRF_RT_REG_SZ, nullptr, tampon, &taille) != ERROR_SUCCESS)
    return L"";
  return tampon;
}

// Runs a command line and waits for it: its exit code, or -1.
int executer_et_attendre(std::wstring ligne, HANDLE entree = nullptr, HANDLE sortie = nullptr) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (entree != nullptr) {
    // With this flag the child uses the given handles in place of its console. They must be
    // inheritable, and inheritance is switched on below only in this case.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = entree;
    si.hStdOutput = sortie;
  }
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into its command line, so it gets the buffer of the by-value copy and
  // never a literal.
  if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, entree != nullptr, 0, nullptr, nullptr, &si, &pi))
    return -1;
  CloseHandle(pi.hThread);
  // Stays -1 if the wait runs out after two minutes, so a hung command reads as a failure just
  // like one that could not start.
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

// Ends every program started from `dossier` (the program the installer started again).
void finir_programmes_de(const fs::path& dossier) {
  HANDLE liste = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (liste == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W e{};
  // Process32FirstW fails unless the structure's size is set beforehand.
  e.dwSize = sizeof e;
  for (BOOL ok = Process32FirstW(liste, &e); ok; ok = Process32NextW(liste, &e)) {
    // One right for each use below: reading the path, ending the process, waiting for its end.
    // Processes that do not grant them, such as the system's, are skipped.
    HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, e.th32ProcessID);
    if (p == nullptr) continue;
    wchar_t chemin[MAX_PATH * 2];
    // A count of characters here, which the call replaces with the length it wrote.
    DWORD n = static_cast<DWORD>(std::size(chemin));
    // Only programs directly in the folder match, not those in a subfolder.
    if (QueryFullProcessImageNameW(p, 0, chemin, &n) && fs::path(chemin).parent_path() == dossier) {
      TerminateProcess(p, 1);
      // TerminateProcess returns before the process is gone, and its .exe cannot be deleted until
      // then. The wait is what lets the uninstaller empty the folder afterwards.
      WaitForSingleObject(p, 5000);
    }
    CloseHandle(p);
  }
  CloseHandle(liste);
}

// Polls every 100 ms until the condition holds or the delay is over. The condition is tested
// before the clock, so it is tried at least once and a state already reached returns without
// sleeping.
template <class F>
bool attendre_que(F condition, std::chrono::seconds delai) {
  const auto fin = std::chrono::steady_clock::now() + delai;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// The version installed by the build's installer is this program's; the service offers the next
// one. The installed program still runs when the updater starts the installer (as the updater
// itself would): the installer waits for it to end, then installs, and the installed version changes.
TEST(MiseAJourInstalleur, NewerInstallerFromTheServiceReplacesTheInstalledVersion) {
  const std::string version(version_programme);
  // One more than this program's last number: 1.2.3 would be offered 1.2.4, which is the smallest
  // step that must count as newer.
  const std::string suivante = std::to_string(version_majeure) + "." + std::to_string(version_mineure) + "." +
                               std::to_string(version_corrective + 1);
  // Turned into backslashes because the path goes into a Windows command line further down.
  const fs::path setup = fs::absolute(fs::path(VXG_BINARY_DIR) / ("VexoraGames-" + version + "-setup.exe")).make_preferred();
  ASSERT_TRUE(fs::is_regular_file(setup)) << setup.string() << " missing: scripts/windows/construire.sh makes it";

  essai::DossierTemporaire tmp;
  const fs::path setup_suivant = tmp / "suivant-setup.exe";
  // Builds a real installer for the next version from the same binaries, so only the version
  // number differs between the two.
  ASSERT_EQ(essai::executer("bash " + essai::guillemets(VXG_SOURCE_DIR "/scripts/windows/installeur.sh") + " " +
                            essai::guillemets(VXG_BINARY_DIR) + " --version " + suivante + " --sortie " +
                            essai::guillemets(setup_suivant.string()) + " >/dev/null"),
            0);
  // Accented letters and spaces on purpose: the folder has to survive the unquoted /D= both here
  // and when the updater starts the installer.
  const fs::path dossier = tmp.chemin() / fs::path(u8"Zoé Dürr") / "Vexora Games";
  const fs::path executable = dossier / "vexora-games.exe";
  ASSERT_EQ(executer_et_attendre(L"\"" + setup.native() + L"\" /S /D=" + dossier.native()), 0);
  // Checked before the update, so that the change of version seen later is known to come from it.
  ASSERT_EQ(valeur_installee(L"DisplayVersion"), fs::path(version).native());
  ASSERT_EQ(valeur_installee(L"InstallLocation"), dossier.native());

  essai::ServeurTls serveur;
  essai::Signataire signataire;
  // The same bytes are served and signed. Reading the file twice would let the two differ.
  const std::string octets = essai::lire(setup_suivant);
  serveur.servir("/maj/setup.exe", Reponse{.corps = octets});
  serveur.servir("/games-launcher/latest.json",
                 Reponse{200, R"({"version":")" + suivante + R"(","platforms":{"windows-x86_64":{"url":")" +
                                  serveur.origine() + R"(/maj/setup.exe","signature":")" +
                                  essai::base64(signataire.signer(octets, "")) + R"("}}})"});
  auto config = essai::config_essai(serveur.origine(), signataire.cle_publique());
  auto client = creer_client_http(config);
  ASSERT_TRUE(client) << client.error();

  // The installed program running, until its input closes; its first answer says it runs.
  SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE lecture = nullptr, ecriture = nullptr, reponses = nullptr, reponses_enfant = nullptr;
  ASSERT_TRUE(CreatePipe(&lecture, &ecriture, &heritable, 0));
  ASSERT_TRUE(CreatePipe(&reponses, &reponses_enfant, &heritable, 0));
  // Without this the child would inherit a writing end of its own input, and closing ours would
  // never show it the end of the stream: join() would then wait for the full process timeout.
  SetHandleInformation(ecriture, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(reponses, HANDLE_FLAG_INHERIT, 0);
  // In a thread because executer_et_attendre only returns once the program has ended, and the
  // update has to take place while it runs.
  std::thread console(
      [&] { executer_et_attendre(L"\"" + executable.native() + L"\" console", lecture, reponses_enfant); });
  const std::string demande = "{\"commande\":\"jeux_installes\"}\n";
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(ecriture, demande.data(), static_cast<DWORD>(demande.size()), &n, nullptr));
  char premier[64]{};
  // Blocks until the program answers, which is the proof that it is up before the installer
  // starts. One byte is held back so the text stays terminated.
  ASSERT_TRUE(ReadFile(reponses, premier, sizeof premier - 1, &n, nullptr));
  EXPECT_TRUE(std::string(premier).starts_with("{\"resultat\"")) << premier;

  auto offre = chercher_mise_a_jour(**client, config);
  ASSERT_TRUE(offre && offre->has_value()) << (offre ? "no offer" : offre.error());
  EXPECT_EQ((*offre)->version, suivante);
  auto r = installer_mise_a_jour(**client, config, **offre, executable, [](auto, auto) {});
  ASSERT_TRUE(r) << r.error();
  auto demarre = demarrer_installeur(executable);
  ASSERT_TRUE(demarre) << demarre.error();

  // The updater's program ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The end of its input is what makes the console program stop, and so what lets the installer go
  // on.
  CloseHandle(ecriture);
  console.join();
  // Only after join(), since the thread hands two of these handles to the child.
  for (HANDLE h : {lecture, reponses, reponses_enfant}) CloseHandle(h);
  // The installer works on its own after being started, so its effect is awaited in the registry,
  // up to 60 s. On failure the message gives the version found and the folder's content.
  EXPECT_TRUE(attendre_que([&] { return valeur_installee(L"DisplayVersion") == fs::path(suivante).native(); },
                           std::chrono::seconds(60)))
      << "installed version still " << fs::path(valeur_installee(L"DisplayVersion")).string() << ", in the folder:\n"
      << essai::contenu(dossier);
  // The update must stay in the folder of the first install, not fall back to a default one.
  EXPECT_EQ(valeur_installee(L"InstallLocation"), dossier.native());
  EXPECT_TRUE(fs::is_regular_file(executable));

  // The program the installer started again, then the uninstaller (from a copy of itself: done
  // when the entry is gone), leave this Wine prefix as it was.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // Before the uninstaller, because a running program's file cannot be deleted and the folder
  // would remain.
  finir_programmes_de(dossier);
  executer_et_attendre(L"\"" + (dossier / "desinstaller.exe").native() + L"\" /S");
  EXPECT_TRUE(attendre_que([&] { return valeur_installee(L"DisplayName").empty(); }, std::chrono::seconds(30)));
  // The kept installer goes with the program.
  EXPECT_TRUE(attendre_que([&] { return !fs::exists(dossier); }, std::chrono::seconds(30)));
}

}  // namespace
}  // namespace vxg::shell

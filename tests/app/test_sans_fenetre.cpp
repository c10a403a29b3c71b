/*
 * Runs the built vexora-games program as a separate process and checks what a user at a terminal
 * gets back: exit code, standard output and standard error. Each test hands arguments, and for the
 * console also input text, to executer_programme, which ties the three streams to files in a fresh
 * temporary folder, waits for the process to end, then reads the files back. Replies are compared
 * byte for byte, final newline included, except where the output is parsed as JSON first.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "../commun/plateforme_test.hpp"
#include "erreurs/erreurs.hpp"

namespace vxg {
namespace {

// The real program, run as a user would: exit code, standard output and error.
struct Sortie {
  int code;
  std::string sortie;
  std::string erreurs;
};

// A file that cannot be opened gives the empty string, just as an empty file does. Binary mode
// keeps the line endings as the program wrote them, so the comparisons see its exact bytes.
std::string lire_tout(const std::filesystem::path& p) {
  std::string s;
  if (std::FILE* g = std::fopen(p.string().c_str(), "rb")) {
    std::array<char, 4096> b;
    std::size_t n;
    while ((n = std::fread(b.data(), 1, b.size(), g)) > 0) s.append(b.data(), n);
    std::fclose(g);
  }
  return s;
}

#ifdef _WIN32
// One argument as CommandLineToArgvW reads it back.
std::wstring argument_windows(const std::wstring& a) {
  // Backslashes alone need no quoting, as they are special only in front of a quote. An empty
  // argument does need quotes, or it would vanish from the command line.
  if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos) return a;
  std::wstring r = L"\"";
  std::size_t barres = 0;
  for (wchar_t c : a) {
    if (c == L'\\') {
      ++barres;
      continue;
    }
    // Backslashes are held back until the next character is known. Before a quote they are doubled
    // and one more escapes the quote, so one backslash and a quote become three backslashes and a
    // quote; before anything else they go out unchanged.
    r.append(c == L'"' ? barres * 2 + 1 : barres, L'\\');
    barres = 0;
    r += c;
  }
  // Trailing backslashes end up in front of the closing quote, so they are doubled to keep it from
  // being read as an escaped one.
  r.append(barres * 2, L'\\');
  return r + L"\"";
}
#endif

Sortie executer_programme(const std::vector<std::string>& arguments, const std::string& entree = "") {
  test::DossierTemporaire tmp;
  const auto dehors = tmp.chemin() / "sortie";
  const auto err = tmp.chemin() / "erreurs";
  const auto in = tmp.chemin() / "entree";
  // The input is complete and closed before the program starts: it reads these bytes, then end of
  // file. With the default empty text it meets end of file at once.
  std::FILE* f = std::fopen(in.string().c_str(), "wb");
  std::fputs(entree.c_str(), f);
  std::fclose(f);
#ifdef _WIN32
  // The profile comes from USERPROFILE; the data folder is the known folder, which no variable
  // moves (these commands only read it).
  SetEnvironmentVariableW(L"USERPROFILE", tmp.chemin().wstring().c_str());
  // The child can use the three stream handles only if they are inheritable and CreateProcessW is
  // told to pass them on (its TRUE argument).
  SECURITY_ATTRIBUTES heritable{sizeof heritable, nullptr, TRUE};
  auto ouvrir = [&](const std::filesystem::path& p, bool ecrire) {
    return CreateFileW(p.wstring().c_str(), ecrire ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ, &heritable,
                       ecrire ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  STARTUPINFOW demarrage{};
  demarrage.cb = sizeof demarrage;
  demarrage.dwFlags = STARTF_USESTDHANDLES;
  demarrage.hStdInput = ouvrir(in, false);
  demarrage.hStdOutput = ouvrir(dehors, true);
  demarrage.hStdError = ouvrir(err, true);
  const std::filesystem::path exe = std::filesystem::path(VXG_BINARY_DIR) / "vexora-games.exe";
  std::wstring ligne = argument_windows(exe.wstring());
  for (const auto& a : arguments)
    ligne += L" " + argument_windows(std::filesystem::path(std::u8string(a.begin(), a.end())).wstring());
  PROCESS_INFORMATION info{};
  // This value stays as the exit code when the process cannot be started, so a test expecting 0 or
  // 1 fails.
  DWORD code = 255;
  if (CreateProcessW(exe.wstring().c_str(), ligne.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &demarrage,
                     &info)) {
    WaitForSingleObject(info.hProcess, INFINITE);
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
  for (HANDLE h : {demarrage.hStdInput, demarrage.hStdOutput, demarrage.hStdError}) CloseHandle(h);
  return {static_cast<int>(code), lire_tout(dehors), lire_tout(err)};
#else
  // Single quotes keep the shell from touching the spaces and double quotes of JSON arguments, so
  // an argument must not hold a single quote itself.
  std::string ligne = "HOME='" + tmp.chemin().string() + "' XDG_DATA_HOME='" + (tmp.chemin() / "xdg").string() +
                      "' '" VXG_BINARY_DIR "/vexora-games'";
  for (const auto& a : arguments) ligne += " '" + a + "'";
  ligne += " <'" + in.string() + "' >'" + dehors.string() + "' 2>'" + err.string() + "'";
  int statut = std::system(ligne.c_str());
  // std::system returns a wait status, not the exit code, which has to be extracted from it.
  return {WEXITSTATUS(statut), lire_tout(dehors), lire_tout(err)};
#endif
}

TEST(SansFenetre, CommandeReussie) {
  auto s = executer_programme({"commande", "relais_etat"});
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.sortie, "{\"erreur\":null,\"journal\":[],\"port\":7480}\n");
  s = executer_programme({"commande", "session_ouverte", "{}"});
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.sortie, "false\n");
}

TEST(SansFenetre, CommandeEnErreur) {
  // A refused command leaves standard output empty, so a caller reading only that stream never
  // takes an error for a result.
  auto s = executer_programme({"commande", "pack_present", "{\"slug\":5}"});
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.sortie, "");
  EXPECT_EQ(s.erreurs, "commande pack_present : l'argument « slug » doit être une chaîne\n");
  s = executer_programme({"commande", "nulle"});
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.erreurs, "commande inconnue : nulle\n");
  // The arguments reach the program as UTF-8 (Windows would hand them over in its ANSI code page).
  s = executer_programme({"commande", "jou\xC3\xA9 \xE6\x97\xA5"});
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.erreurs, "commande inconnue : jou\xC3\xA9 \xE6\x97\xA5\n");
}

TEST(SansFenetre, TableDesErreurs) {
  auto s = executer_programme({"erreurs"});
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.erreurs, "");
  EXPECT_EQ(s.sortie, table_erreurs_json() + "\n");
  // With exceptions turned off, unreadable text gives a discarded value, which is no array: the
  // assertion below then fails and shows the output.
  auto table = nlohmann::json::parse(s.sortie, nullptr, false);
  ASSERT_TRUE(table.is_array()) << s.sortie;
  EXPECT_EQ(table.size(), table_erreurs.size());
}

TEST(SansFenetre, ConsoleContinueApresUneLigneIllisible) {
  auto s = executer_programme({"console"},
                              "{\"commande\":\"session_ouverte\"}\n"
                              "pas du json\n"
                              "{\"commande\":\"relais_vider\",\"arguments\":{}}\n"
                              "{\"commande\":\"api\",\"arguments\":{\"chemin\":\"x\"}}\n");
  EXPECT_EQ(s.code, 0);
  std::vector<nlohmann::json> lignes;
  std::istringstream flux(s.sortie);
  // One reply is expected per input line, in the same order. This parse throws on anything that is
  // not JSON, so stray text on standard output fails the test.
  for (std::string l; std::getline(flux, l);) lignes.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lignes.size(), 4u) << s.sortie;
  EXPECT_EQ(lignes[0], nlohmann::json::parse(R"({"resultat":false})"));
  // Only the presence of an error is checked here, not its wording. The two replies after it show
  // that the loop went on.
  EXPECT_TRUE(lignes[1].contains("erreur"));
  EXPECT_EQ(lignes[2], nlohmann::json::parse(R"({"resultat":null})"));
  EXPECT_EQ(lignes[3], nlohmann::json::parse(R"({"erreur":"commande api : argument « corps » manquant"})"));
}

}  // namespace
}  // namespace vxg

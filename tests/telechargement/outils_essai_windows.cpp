// The Windows side of the test helpers: temporary folders and running a tool.
//
// The tools the tests run (minisign) are command lines written for a POSIX shell. Under Wine they
// run as they are on Linux: Wine starts Unix programs itself (__wine_unix_spawnvp waits for the
// program and gives back its exit status), and the Windows paths in the line are turned into the
// Unix paths they stand for. On Windows itself they go to cmd, with minisign.exe on the PATH.
#include <windows.h>

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

#include "outils_essai.hpp"

namespace fs = std::filesystem;

namespace vxg::essai {

namespace {

using LancerUnix = long(__cdecl*)(char* const argv[], int attendre);
using CheminUnix = char*(__cdecl*)(const wchar_t* chemin);

LancerUnix lancer_unix() {
  static const auto f = reinterpret_cast<LancerUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
  return f;
}

CheminUnix chemin_unix() {
  static const auto f = reinterpret_cast<CheminUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  return f;
}

bool chemin_windows(const std::string& mot) {
  return mot.size() > 2 && std::isalpha(static_cast<unsigned char>(mot[0])) && mot[1] == ':' &&
         (mot[2] == '\\' || mot[2] == '/');
}

std::wstring large(const std::string& texte) {
  return fs::path(std::u8string(texte.begin(), texte.end())).wstring();
}

}  // namespace

DossierTemporaire::DossierTemporaire() {
  std::random_device alea;
  const fs::path racine = fs::temp_directory_path();
  for (int essai = 0; essai < 100; ++essai) {
    std::string nom = "vxg-essai-";
    for (int i = 0; i < 6; ++i) nom += "abcdefghijklmnopqrstuvwxyz0123456789"[alea() % 36];
    std::error_code ec;
    if (fs::create_directory(racine / nom, ec)) {
      chemin_ = racine / nom;
      return;
    }
  }
  throw std::runtime_error("dossier temporaire");
}

std::string guillemets(const std::string& mot) {
  if (lancer_unix() != nullptr) {
    std::string m = mot;
    if (chemin_windows(mot) && chemin_unix() != nullptr) {
      char* unix = chemin_unix()(large(mot).c_str());
      if (unix != nullptr) {
        m = unix;
        HeapFree(GetProcessHeap(), 0, unix);
      }
    }
    std::string r = "'";
    for (char c : m) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
  }
  // cmd's rules: quotes doubled inside a quoted word.
  std::string r = "\"";
  for (char c : mot) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

int executer(const std::string& ligne) {
  if (auto lancer = lancer_unix()) {
    std::string sh = "/bin/sh", c = "-c", l = ligne;
    char* const argv[] = {sh.data(), c.data(), l.data(), nullptr};
    return static_cast<int>(lancer(argv, 1));
  }
  std::string l = ligne;
  for (std::size_t p; (p = l.find(">/dev/null")) != std::string::npos;) l.replace(p, 10, ">NUL");
  return _wsystem(large(l).c_str());
}

}  // namespace vxg::essai

// jeu-demo: stands in for a game's loopback endpoint. Without arguments it reads jeu.json beside
// its own executable, which is how the game archives carry it.
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>

#include "jeu_demo.hpp"

namespace {

std::filesystem::path dossier_de_l_executable() {
#ifdef _WIN32
  // The buffer is large enough for Windows' long paths; the call returns the length written, and
  // resize trims to it.
  std::wstring chemin(32768, L'\0');
  chemin.resize(GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size())));
  return std::filesystem::path(chemin).parent_path();
#else
  std::error_code e;
  // On failure the error code keeps this from throwing and the path is empty, so jeu.json is then
  // looked for in the working directory.
  return std::filesystem::read_symlink("/proc/self/exe", e).parent_path();
#endif
}

// A copy of what the game writes, for a launcher that gives its games no output of their own (the
// Windows one starts them detached, without console or standard handles).
std::optional<std::filesystem::path> journal_en_plus() {
#ifdef _WIN32
  const wchar_t* v = _wgetenv(L"VXG_JEU_DEMO_JOURNAL");
#else
  const char* v = std::getenv("VXG_JEU_DEMO_JOURNAL");
#endif
  if (v == nullptr || *v == 0) return std::nullopt;
  return std::filesystem::path(v);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vxg::jeu_demo;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  Reglages base;
  auto fichier = dossier_de_l_executable() / "jeu.json";
  bool court_en_option = false;
  for (const auto& a : arguments)
    if (a == "--court") court_en_option = true;
  if (!court_en_option || std::filesystem::exists(fichier)) {
    auto lu = lire_jeu_json(fichier);
    if (!lu && !court_en_option) {
      std::cerr << "jeu-demo : " << lu.error() << "\nusage : jeu-demo [--court C] [--port N] [--etat E] [--periode S]\n";
      return 2;
    }
    if (lu) base = *lu;
  }
  auto reglages = appliquer_options(base, arguments);
  if (reglages) reglages = completer(*reglages);
  if (!reglages) {
    std::cerr << "jeu-demo : " << reglages.error() << '\n';
    return 2;
  }
  std::mutex verrou;
  std::ofstream copie;
  if (auto f = journal_en_plus()) copie.open(*f, std::ios::app | std::ios::binary);
  auto fin = servir(*reglages, [&](const std::string& ligne) {
    std::lock_guard garde(verrou);
    std::cout << ligne << '\n' << std::flush;
    if (copie.is_open()) copie << ligne << '\n' << std::flush;
  });
  if (!fin) {
    std::cerr << "jeu-demo : " << fin.error() << '\n';
    return 1;
  }
  return 0;
}

// jeu-demo: stands in for a game's loopback endpoint. Without arguments it reads jeu.json beside
// its own executable, which is how the game archives carry it.
#include <filesystem>
#include <iostream>
#include <mutex>

#include "jeu_demo.hpp"

int main(int argc, char** argv) {
  using namespace vxg::jeu_demo;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  Reglages base;
  std::error_code e;
  auto dossier = std::filesystem::read_symlink("/proc/self/exe", e).parent_path();
  auto fichier = dossier / "jeu.json";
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
  auto fin = servir(*reglages, [&](const std::string& ligne) {
    std::lock_guard garde(verrou);
    std::cout << ligne << '\n' << std::flush;
  });
  if (!fin) {
    std::cerr << "jeu-demo : " << fin.error() << '\n';
    return 1;
  }
  return 0;
}

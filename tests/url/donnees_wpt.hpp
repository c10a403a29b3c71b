#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

// The conformance files are kept in the tree, beside this header (wpt/README.md says whence).
inline std::string chemin_donnees_wpt(const std::string& fichier) {
  return std::string(VXG_SOURCE_DIR "/tests/url/wpt/") + fichier;
}

inline nlohmann::json lire_donnees_wpt(const std::string& fichier) {
  std::ifstream flux(chemin_donnees_wpt(fichier), std::ios::binary);
  if (!flux) return nullptr;
  std::stringstream contenu;
  contenu << flux.rdbuf();
  return nlohmann::json::parse(contenu.str(), nullptr, false);
}

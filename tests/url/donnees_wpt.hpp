#pragma once

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

// The conformance files live in shared/ beside the checkout; VXG_SHARED points elsewhere.
inline std::string chemin_donnees_wpt(const std::string& fichier) {
  if (const char* partage = std::getenv("VXG_SHARED"); partage && *partage)
    return std::string(partage) + "/testdata/wpt-url/" + fichier;
  return std::string(VXG_SOURCE_DIR "/../shared/testdata/wpt-url/") + fichier;
}

inline nlohmann::json lire_donnees_wpt(const std::string& fichier) {
  std::ifstream flux(chemin_donnees_wpt(fichier), std::ios::binary);
  if (!flux) return nullptr;
  std::stringstream contenu;
  contenu << flux.rdbuf();
  return nlohmann::json::parse(contenu.str(), nullptr, false);
}

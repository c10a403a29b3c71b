#pragma once
#include <expected>
#include <filesystem>
#include <string>

#include "etat/application.hpp"

namespace vxg {

inline constexpr const char* identifiant_application = "com.vexora.games";

// The application's data folder, created with its parents on every call.
std::expected<std::filesystem::path, std::string> dossier_donnees(const Application& app);
// dossier_donnees / "jeux": one folder per installed game, and installes.json.
std::expected<std::filesystem::path, std::string> dossier_jeux(const Application& app);
// profile / "Documents" / "Vexora Games - Packs"; never fails.
std::filesystem::path dossier_packs(const Application& app);

}  // namespace vxg

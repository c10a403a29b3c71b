/*
 * Declares the commands on games and packs, which answer with a value or an error text. Those that
 * take a slug look it up in the catalogue before using it in a path.
 */
#pragma once
// Commands that install, remove, find and start games and their packs.
#include <expected>
#include <nlohmann/json.hpp>
#include <string>

#include "etat/application.hpp"
#include "etat/etat.hpp"

namespace vxg {

std::expected<void, std::string> installer_jeu(const Application& app, Etat& etat, Partage& p,
                                               const std::string& slug, const std::string& version);
std::expected<void, std::string> desinstaller_jeu(const Application& app, const std::string& slug);
// A JSON object from slug to installed version, empty when there is none.
std::expected<nlohmann::json, std::string> jeux_installes(const Application& app);
std::expected<void, std::string> lancer_jeu(const Application& app, Etat& etat, Partage& p, const std::string& slug);
// On success, the path of the pack's folder as text.
std::expected<std::string, std::string> installer_pack(const Application& app, Etat& etat, Partage& p,
                                                       const std::string& slug);
// "pack" as `quoi` picks the pack's folder; other values pick the game's.
std::expected<void, std::string> ouvrir_dossier(const Application& app, const std::string& quoi,
                                                const std::string& slug);
std::expected<bool, std::string> pack_present(const Application& app, const std::string& slug);

}  // namespace vxg

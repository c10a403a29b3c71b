#pragma once
// Commands served by the service client: sign-in, session, the api allow-list, games.json.
#include <expected>
#include <nlohmann/json.hpp>
#include <string>

#include "etat/application.hpp"
#include "etat/etat.hpp"

namespace vxg {

bool session_ouverte(const Application& app, Etat& etat);
std::expected<void, std::string> connexion_demarrer(const Application& app, Etat& etat, Partage& p);
std::expected<std::string, std::string> connexion_attendre(const Application& app, Etat& etat, Partage& p);
std::expected<void, std::string> deconnexion(const Application& app, Etat& etat, Partage& p);
std::expected<nlohmann::json, std::string> api(const Application& app, Etat& etat, Partage& p,
                                               const std::string& chemin, const nlohmann::json& corps);
// The `catalogue` command: the built-in games' entries of the service's games.json.
std::expected<nlohmann::json, std::string> catalogue_service(const Application& app, Partage& p);

}  // namespace vxg

#pragma once
// Commands about the relay: its journal and loopback calls for the front end.
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "etat/application.hpp"
#include "etat/etat.hpp"

namespace vxg {

std::expected<nlohmann::json, std::string> appel_local(const Application& app, Partage& p, const std::string& url,
                                                       const std::optional<nlohmann::json>& corps);
nlohmann::json relais_etat(Partage& p);
void relais_vider(Partage& p);

// The calls kept because their game did not answer, per game (court): {"appels": [...], oldest
// first, "joignable": whether the game's port takes a connection now}. Only games with kept calls.
nlohmann::json relais_manques(Partage& p);
// Sends one game's kept calls: {"envoyes": n, "restants": n}.
std::expected<nlohmann::json, std::string> relais_envoyer_manques(const Application& app, Partage& p,
                                                                  const std::string& jeu);
std::expected<void, std::string> relais_oublier_manques(Partage& p, const std::string& jeu);
// Sends one kept call (the "manque" of a journal entry): {"envoye": whether the game answered}.
std::expected<nlohmann::json, std::string> relais_renvoyer(const Application& app, Partage& p,
                                                           const nlohmann::json& id);

}  // namespace vxg

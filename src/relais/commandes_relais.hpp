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

}  // namespace vxg

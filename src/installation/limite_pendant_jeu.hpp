#pragma once
// The download limit that holds while a game started by the launcher runs, so that an update
// fetched during a live leaves the stream its bandwidth: its two commands and the rate in force.
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "etat/application.hpp"
#include "etat/etat.hpp"

namespace vxg {

// {"active": bool, "mo_s": number}: the setting as stored (off by default).
std::expected<nlohmann::json, std::string> limite_telechargement(const Application& app, Etat& etat);
// Checks both values, then stores them; bad input changes nothing. The setting as stored.
std::expected<nlohmann::json, std::string> regler_limite_telechargement(const Application& app, Etat& etat,
                                                                        const nlohmann::json& active,
                                                                        const nlohmann::json& mo_s);
// Bytes per second while the limit is on and a game started by the launcher runs; nothing
// otherwise. Asks the system about the games only when the limit is on.
std::optional<std::uint64_t> limite_en_vigueur(const Application& app, Etat& etat);

}  // namespace vxg

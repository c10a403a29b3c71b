#pragma once
// The page's one way to reach the games and the relay: a call to a loopback URL, restricted to
// the catalogue's game ports and the relay's port.
#include <chrono>
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.hpp"
#include "relais/client_local.hpp"

namespace vxg::relais {

inline constexpr const char* agent_test = "vexora-games-test";

// A call through the relay waits longer than the relay waits for the game, so that a game that
// takes the connection and never answers reads as the relay's 502, not as a relay that is gone.
inline constexpr std::chrono::milliseconds delai_appel_par_relais = delai_appel_local + std::chrono::milliseconds(2000);

// The checked call: "adresse" when the text is not a URL, "adresse refusée" for anything but
// http://127.0.0.1 on a game's port or the relay's. Success is {"corps": text, "status": n},
// status 0 and an empty text when no answer came.
std::expected<nlohmann::json, std::string> appeler_local(const Catalogue& catalogue, std::string_view url,
                                                         const std::optional<nlohmann::json>& corps,
                                                         std::uint16_t port_du_relais);
std::expected<nlohmann::json, std::string> appeler_local(const Catalogue& catalogue, std::string_view url,
                                                         const std::optional<nlohmann::json>& corps);

}  // namespace vxg::relais

#pragma once
#include <expected>
#include <optional>
#include <string>

#include "etat/application.hpp"
#include "etat/etat.hpp"

namespace vxg {

// The session token: from memory, else from session.json (only a 64-hex-digit token is accepted
// from the file). Nothing when none is known.
std::optional<std::string> lire_session(const Application& app, Etat& etat);

// With a token: writes session.json (user-only) and keeps the token in memory.
// Without: deletes session.json (errors ignored) and forgets the token.
std::expected<void, std::string> ecrire_session(const Application& app, Etat& etat,
                                                const std::optional<std::string>& token);

}  // namespace vxg

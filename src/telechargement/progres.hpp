#pragma once
// The "progres" event that the front end shows as a progress bar.
#include <cstdint>
#include <optional>
#include <string>

#include "etat/application.hpp"

namespace vxg {

// {"recu":…,"slug":…,"total":…|null}; a failure to emit is ignored.
void emettre_progres(const Application& app, const std::string& etiquette, std::uint64_t recu,
                     std::optional<std::uint64_t> total);

}  // namespace vxg

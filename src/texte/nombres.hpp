#pragma once
// Strict decimal numbers as protocols write lengths (Content-Length and the like).
#include <cstdint>
#include <optional>
#include <string_view>

namespace vxg::texte {

// ASCII digits only: no sign, no space, not empty; leading zeros allowed. Nothing when the value
// does not fit in 64 bits.
std::optional<std::uint64_t> longueur_decimale(std::string_view texte);

}  // namespace vxg::texte

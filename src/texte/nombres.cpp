/*
 * Builds the number digit by digit and gives up at the first foreign character or overflow.
 */
#include "texte/nombres.hpp"

#include <limits>

namespace vxg::texte {

std::optional<std::uint64_t> longueur_decimale(std::string_view texte) {
  if (texte.empty()) return std::nullopt;
  constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t n = 0;
  for (const char c : texte) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto chiffre = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, as unsigned overflow would wrap silently: after
    // 1844674407370955161 a 5 still fits, a 6 does not.
    if (n > (max - chiffre) / 10) return std::nullopt;
    n = n * 10 + chiffre;
  }
  return n;
}

}  // namespace vxg::texte

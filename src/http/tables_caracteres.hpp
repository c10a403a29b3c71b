#pragma once
// The single-byte charsets that response bodies may name, by web label (lower case). Each keeps
// ASCII; the table gives bytes 0x80 to 0xFF, U+FFFD where the charset has no character.
#include <array>
#include <string_view>
#include <vector>

namespace vxg {

using MoitieHaute = std::array<char16_t, 128>;

struct EtiquetteCharset {
  std::string_view etiquette;
  const MoitieHaute* table;
};

// Sorted by label.
const std::vector<EtiquetteCharset>& etiquettes_charsets();

}  // namespace vxg

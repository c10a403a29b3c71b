#pragma once
#include <string>
#include <string_view>

#include "texte/utf8.hpp"

namespace vxg::url {

// Re-encodes the text so that it is valid UTF-8 (ill-formed sequences become U+FFFD).
inline std::string utf8_valide(std::string_view octets) { return texte::reparer_utf8(octets); }

}  // namespace vxg::url

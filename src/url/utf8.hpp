#pragma once

#include <string>
#include <string_view>

namespace vxg::url {

// Decodes UTF-8 bytes into code points; every ill-formed sequence becomes one U+FFFD
// per maximal subpart, so the result is always a valid scalar value string. A leading
// byte order mark is kept ("without BOM" flavour).
std::u32string decoder_utf8(std::string_view octets);

// Appends the UTF-8 encoding of one scalar value.
void ajouter_utf8(std::string& sortie, char32_t point);

std::string encoder_utf8(std::u32string_view points);

// Re-encodes the text so that it is valid UTF-8 (ill-formed sequences become U+FFFD).
std::string utf8_valide(std::string_view octets);

}  // namespace vxg::url

#pragma once
// UTF-8 as the rest of the program meets it: bytes from the network, the disk or the environment
// that must be checked, or read with every ill-formed sequence replaced by U+FFFD.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vxg::texte {

// Length of the well-formed sequence that starts `octets`; 0 when it is ill-formed, truncated or
// `octets` is empty. Overlong forms, surrogates and points above U+10FFFF are ill-formed.
std::size_t longueur_sequence_utf8(std::string_view octets);

bool est_utf8_valide(std::string_view octets);

// The code point of the well-formed sequence that starts `octets`, with its length in bytes;
// nothing when the sequence is ill-formed.
struct PointUtf8 {
  char32_t point;
  std::size_t longueur;
};
std::optional<PointUtf8> lire_point_utf8(std::string_view octets);

// One U+FFFD for each maximal ill-formed subpart (a lead byte and the continuation bytes that
// could still have completed it), as web text decoders do: "\xE2\x82" + "A" gives U+FFFD "A".
std::string reparer_utf8(std::string_view octets);

// One U+FFFD for each byte that does not start a well-formed sequence: "\xE2\x82" + "A" gives
// U+FFFD U+FFFD "A". Matches a converter that skips one byte per error.
std::string reparer_utf8_par_octet(std::string_view octets);

// Code points of the text, ill-formed subparts read as U+FFFD as reparer_utf8 does.
std::u32string decoder_utf8(std::string_view octets);

// Appends the UTF-8 encoding of one scalar value.
void ajouter_utf8(std::string& sortie, char32_t point);
std::string encoder_utf8(std::u32string_view points);

}  // namespace vxg::texte

#pragma once
// Text helpers of the relay: what the tools send is bytes, what the games and the journal get is
// valid UTF-8 cut and trimmed by characters, never by bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vxg::relais {

// Decodes the code point of valid UTF-8 that starts at `i` and moves `i` past it.
char32_t lire_point(std::string_view texte, std::size_t& i);

// White space as Unicode defines it (the set that trimming and request-line splitting use).
bool est_espace(char32_t point);

// The words of a line of valid UTF-8, split at runs of white space.
std::vector<std::string_view> mots(std::string_view ligne);

// Trims white space at both ends of valid UTF-8.
std::string_view rogner(std::string_view texte);

// The first `n` characters (code points) of valid UTF-8.
std::string premiers_caracteres(std::string_view texte, std::size_t n);

// Whether the bytes are well-formed UTF-8.
bool utf8_valide(std::string_view octets);

// Bytes read as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string utf8_remplace(std::string_view octets);

// A to Z lowered, every other byte kept.
std::string minuscules_ascii(std::string_view texte);
bool egal_sans_casse_ascii(std::string_view a, std::string_view b);

// application/x-www-form-urlencoded: pairs split at "&" and at the first "=", "+" read as a
// space, percent escapes decoded, ill-formed UTF-8 replaced.
// (The same reading as the URL module's form parser, written for the relay's hot path.)
std::vector<std::pair<std::string, std::string>> paires_formulaire(std::string_view octets);
// The value of the first pair with this name, read the same way; nothing when there is none.
std::optional<std::string> premiere_valeur_formulaire(std::string_view octets, std::string_view cle);

// Keeps A-Z a-z 0-9 - . _ ~ and writes every other byte as %XX in upper-case hexadecimal.
std::string encoder_non_reserves(std::string_view texte);

}  // namespace vxg::relais

#pragma once
// Text helpers of the relay: what the tools send is bytes, what the games and the journal get is
// valid UTF-8 cut and trimmed by characters, never by bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "texte/utf8.hpp"

namespace vxg::relais {

// Decodes the code point of valid UTF-8 that starts at `i` and moves `i` past it.
char32_t lire_point(std::string_view texte, std::size_t& i);

// The words of a line of valid UTF-8, split at runs of white space.
std::vector<std::string_view> mots(std::string_view ligne);

// Trims white space at both ends of valid UTF-8.
std::string_view rogner(std::string_view texte);

// The first `n` characters (code points) of valid UTF-8.
std::string premiers_caracteres(std::string_view texte, std::size_t n);

// application/x-www-form-urlencoded: pairs split at "&" and at the first "=", "+" read as a
// space, percent escapes decoded, ill-formed UTF-8 replaced.
// (The same reading as the URL module's form parser, written for the relay's hot path.)
std::vector<std::pair<std::string, std::string>> paires_formulaire(std::string_view octets);
// The value of the first pair with this name, read the same way; nothing when there is none.
std::optional<std::string> premiere_valeur_formulaire(std::string_view octets, std::string_view cle);

// Keeps A-Z a-z 0-9 - . _ ~ and writes every other byte as %XX in upper-case hexadecimal.
std::string encoder_non_reserves(std::string_view texte);

}  // namespace vxg::relais

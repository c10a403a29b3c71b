#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vxg::url {

using Paires = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded parser: "&"-separated, first "=" splits, "+" is a space,
// then percent-decoding; names and values come out as valid UTF-8 (bad bytes become U+FFFD).
Paires analyser_formulaire(std::string_view entree);

// application/x-www-form-urlencoded serializer (spaces as "+").
std::string serialiser_formulaire(const Paires& paires);

}  // namespace vxg::url

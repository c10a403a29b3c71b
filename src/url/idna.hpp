#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace vxg::url {

// Domain to ASCII (UTS #46 non-transitional, no STD3 rules, no hyphen or DNS length checks, with
// bidi and joiner checks). `domaine` is valid UTF-8; the result is lower-case ASCII.
std::expected<std::string, std::string> domaine_vers_ascii(std::string_view domaine);

}  // namespace vxg::url

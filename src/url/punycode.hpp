#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vxg::url {

// Decodes the part of an A-label after "xn--"; nullopt when it is not valid Punycode.
std::optional<std::u32string> decoder_punycode(std::string_view entree);

}  // namespace vxg::url

#pragma once
// ASCII-only case: protocol names (header names, schemes, "localhost", charset labels) compare
// without regard to A-Z case, and no other byte is ever folded.
#include <string>
#include <string_view>

namespace vxg::texte {

bool egal_sans_casse_ascii(std::string_view a, std::string_view b);

// A to Z lowered, every other byte kept.
std::string minuscules_ascii(std::string_view texte);

}  // namespace vxg::texte

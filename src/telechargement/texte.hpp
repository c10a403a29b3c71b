#pragma once
// Small text helpers shared by the download steps: UTF-8 checks, trimming, base64.
#include <optional>
#include <string>
#include <string_view>

namespace vxg::telechargement {

bool utf8_valide(std::string_view octets);
// Ill-formed sequences become U+FFFD, one per maximal bad subpart.
std::string utf8_avec_remplacement(std::string_view octets);
// Strips Unicode white space (White_Space property) at both ends of UTF-8 text.
std::string_view sans_blancs(std::string_view texte);
char minuscule_ascii(char c);
bool egal_sans_casse_ascii(std::string_view a, std::string_view b);
// Standard base64 with "=" padding, the whole input consumed; nothing when it is not that.
std::optional<std::string> base64_standard(std::string_view texte);

}  // namespace vxg::telechargement

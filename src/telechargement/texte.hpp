#pragma once
// Small text helpers shared by the download steps: trimming, base64.
#include <optional>
#include <string>
#include <string_view>

namespace vxg::telechargement {

// Strips Unicode white space (White_Space property) at both ends of UTF-8 text.
std::string_view sans_blancs(std::string_view texte);
// Standard base64 with "=" padding, the whole input consumed; nothing when it is not that.
std::optional<std::string> base64_standard(std::string_view texte);

}  // namespace vxg::telechargement

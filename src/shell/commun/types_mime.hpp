#pragma once
#include <string_view>

namespace vxg::shell {

// The media type the web view gets for a front-end file, from its extension (case-insensitive);
// "application/octet-stream" when the extension is unknown.
std::string_view type_mime(std::string_view chemin);

}  // namespace vxg::shell

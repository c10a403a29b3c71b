#pragma once
// Turning a response body into UTF-8 text with the charset its Content-Type names.
#include <optional>
#include <string>
#include <string_view>

namespace vxg {

// The charset parameter of a Content-Type value, lower-case and unquoted; empty when none.
std::string charset_de(std::string_view content_type);

// The body as UTF-8: a byte-order mark decides first, then the Content-Type's charset (UTF-8 when
// it names none or one unknown here). Undecodable bytes become U+FFFD, as a browser shows them.
std::string texte_corps(std::string_view octets, const std::optional<std::string>& content_type);

}  // namespace vxg

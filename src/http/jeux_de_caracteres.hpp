#pragma once
// The program's own charset converter for response bodies: UTF-16 and the single-byte charsets of
// the web, without the C library's iconv (which Windows does not have).
#include <optional>
#include <string>
#include <string_view>

namespace vxg {

// `octets` in the charset named by `etiquette` (a lower-case label) as UTF-8; nothing when the label
// names no charset known here. A byte or unit that does not decode becomes U+FFFD.
std::optional<std::string> decoder_charset(std::string_view octets, std::string_view etiquette);

// UTF-16 without byte-order mark. An invalid or truncated unit gives one U+FFFD and decoding goes on
// one byte further, as iconv-based decoding did.
std::string decoder_utf16(std::string_view octets, bool gros_boutiste);

}  // namespace vxg

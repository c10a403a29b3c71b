#pragma once
// Percent-decoding, shared by the address parser, the relay's query reading and the shell's asset
// paths: "%XX" with two hex digits becomes that byte; any other "%" is kept as it is.
#include <string>
#include <string_view>

namespace vxg::texte {

// Whether "+" stands for a space (application/x-www-form-urlencoded) or for itself (a path, a host).
enum class Plus { garde, espace };

// The result may be any byte sequence (not necessarily UTF-8).
std::string decoder_pourcent(std::string_view octets, Plus plus = Plus::garde);

}  // namespace vxg::texte

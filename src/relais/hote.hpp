#pragma once
// Which Host headers the relay serves. A web page whose name was rebound to 127.0.0.1 sends its
// own name as Host: refusing every name but the loopback ones keeps such a page from reading the
// relay's and the games' answers. The streaming tools call 127.0.0.1 and are served as before.
#include <string_view>

#include "relais/requete.hpp"

namespace vxg::relais {

// A name without a dot ("localhost", a machine name), an IPv4 address in 127.0.0.0/8 written in
// dotted decimal, or a bracketed IPv6 loopback address, each with or without a port. Every name
// that public DNS can give (it has a dot) and every other address is refused.
bool hote_local(std::string_view hote);

// A request without Host (HTTP/1.0 tools) is served; one with any other Host is not.
bool hote_accepte(const Requete& requete);

}  // namespace vxg::relais

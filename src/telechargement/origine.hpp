#pragma once
// Which download addresses are accepted (only the service's own origin) and where an archive's
// detached signature lives.
#include <expected>
#include <string>
#include <string_view>

#include "url/url.hpp"

namespace vxg {

// The address trimmed and parsed, when it is https on the service's host and port with no user
// name or password; otherwise "Téléchargement refusé : seule une adresse {origine}/ est autorisée.".
std::expected<url::Url, std::string> verifier_origine(std::string_view adresse, std::string_view origine_service);

// The signature's address: "sig=1" added to an existing query (even an empty one), else ".sig"
// appended to the path.
url::Url url_signature(const url::Url& archive);

}  // namespace vxg

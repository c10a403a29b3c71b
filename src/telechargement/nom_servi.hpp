#pragma once
// The name under which the server sent an archive, checked against the name that was signed.
#include <expected>
#include <optional>
#include <string>

namespace vxg {

// Content-Disposition's filename when the header is plain visible ASCII and names one; otherwise
// the last path segment of the address that finally answered, as written, when it holds a "." and
// does not end with ".php"; otherwise nothing.
std::optional<std::string> nom_servi(const std::optional<std::string>& content_disposition, const std::string& url_finale);

// Runs only when both names are known and the signed one is not empty; ASCII letter case aside,
// they must be equal: "Fichier refusé : le serveur a envoyé « {signé} » au lieu de « {servi} »."
std::expected<void, std::string> verifier_nom(const std::optional<std::string>& signe,
                                              const std::optional<std::string>& servi);

}  // namespace vxg

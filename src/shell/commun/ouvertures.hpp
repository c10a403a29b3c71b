#pragma once
// What the page may hand to the system, whichever window shows it: an address to the default
// handler, a folder to the file explorer.
#include <expected>
#include <string>

#include "plateforme/plateforme.hpp"

namespace vxg::shell {

// The address as the URL parser writes it back, after the opener's rules (adresses.hpp).
std::expected<void, std::string> ouvrir_url(Plateforme& plateforme, const std::string& url);

// An absolute path that exists; a file shows its folder.
std::expected<void, std::string> reveler_dossier(Plateforme& plateforme, const std::string& chemin);

}  // namespace vxg::shell

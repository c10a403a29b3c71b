#pragma once
// An app window of the system's browser (no tabs, no address bar) on a page this program serves.
#include <expected>
#include <filesystem>
#include <string>

#include "plateforme/plateforme.hpp"

namespace vxg {

// Opens `adresse` as an app window: Edge as the system registers it on Windows, Chromium or Chrome
// from PATH elsewhere, each with `profil` as its own profile folder, so that the window is a
// browser process of its own and the user's other windows are left alone. Without such a browser,
// the default handler opens the address (a plain tab). The system's reason when nothing opened.
std::expected<void, std::string> ouvrir_fenetre_navigateur(Plateforme& plateforme, const std::string& adresse,
                                                          const std::filesystem::path& profil);

}  // namespace vxg

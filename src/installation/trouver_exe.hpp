#pragma once
// A game's executable: what decides whether a game counts as installed and what a launch starts.
#include <filesystem>
#include <optional>

namespace vxg {

// The first acceptable ".exe" (extension exactly in lower case) of a folder, in listing order,
// before any sub-folder is searched; crash handlers, redistributable installers, uninstallers and
// the engine's player library are not the game.
std::optional<std::filesystem::path> trouver_exe(const std::filesystem::path& dossier);

}  // namespace vxg

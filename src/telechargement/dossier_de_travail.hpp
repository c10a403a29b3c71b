#pragma once
// Runs work whose relative paths must resolve against a given folder, without moving the working
// folder of the rest of the process.
#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace vxg::telechargement {

// Runs `travail` on a thread of its own whose working folder is `dossier` (the thread gets a
// private copy of the process's working-folder state), and waits for it. An exception thrown by
// `travail` is rethrown here.
std::expected<void, std::string> dans_dossier(const std::filesystem::path& dossier,
                                              const std::function<std::expected<void, std::string>()>& travail);

}  // namespace vxg::telechargement

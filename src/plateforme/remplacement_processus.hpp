#pragma once
// A restart after an update: this process becomes the new program, keeping its number, with nothing
// of the old image left behind (children, descriptors).
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace vxg {

// Ends and reaps the programs this process started itself that still run (the web engine's helpers),
// else they would stay as zombies of the new image, which knows nothing of them. Every descriptor but
// standard input, output and error is closed first: the helpers then leave on their own, writing what
// they still held, and are asked to end, then killed, only if they linger.
std::expected<void, std::string> finir_enfants();

// Replaces this process's image by `programme`, given `arguments` (the first one its name); returns
// only on failure, with the system's reason.
std::expected<void, std::string> remplacer_processus(const std::filesystem::path& programme,
                                                     const std::vector<std::string>& arguments);

}  // namespace vxg

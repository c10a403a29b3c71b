#pragma once
// Installing a new copy of the program over the running one.
#include <expected>
#include <filesystem>
#include <string>

namespace vxg::shell {

// The path of the running program's file, resolved once at start (before any update replaces it).
std::expected<std::filesystem::path, std::string> executable_courant();

// Replaces `executable` by `nouveau` (a verified file in the same folder) in one rename: either the
// new program is in place or the old one is untouched. `nouveau` must be an ELF program; it gets the
// old file's permissions. `nouveau` is removed on failure.
std::expected<void, std::string> remplacer_executable(const std::filesystem::path& executable,
                                                      const std::filesystem::path& nouveau);

}  // namespace vxg::shell

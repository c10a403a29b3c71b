#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace vxg {

// Replaces a file's whole content through a temporary file in the same folder, flushed to disk and
// renamed over the target, so that a crash never leaves a truncated file. `prive` creates it
// readable by the user only. Errors are the system's text.
std::expected<void, std::string> ecrire_fichier_atomique(const std::filesystem::path& fichier,
                                                         std::string_view contenu, bool prive = false);

// The whole file as bytes; the system's text on failure.
std::expected<std::string, std::string> lire_fichier(const std::filesystem::path& fichier);

}  // namespace vxg

#pragma once
// Files through the C library, with what differs between systems kept here: how a path reaches the
// system, 64-bit offsets, and keeping the file from programs started later.
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vxg {

struct FermeFichier {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Fichier = std::unique_ptr<std::FILE, FermeFichier>;

// std::fopen with its usual mode ("rb", "wb"…), the file not inherited by programs started
// later; the system's text on failure.
std::expected<Fichier, std::string> ouvrir_fichier(const std::filesystem::path& chemin, const char* mode);

// A new file for writing ("wb"), readable by this user only where the system has modes, created by
// this call alone: it fails when anything, a link included, already has that name, so that nothing
// placed there beforehand decides where the bytes go. Not inherited by programs started later.
std::expected<Fichier, std::string> creer_fichier_exclusif(const std::filesystem::path& chemin);

// An existing plain file for reading and writing ("r+b"), opened as it is, never through a link: it
// fails when the name is a link, a folder or anything but a file. Not inherited by programs
// started later. For a file this program made earlier and now continues.
std::expected<Fichier, std::string> rouvrir_fichier(const std::filesystem::path& chemin);

// std::fseek and std::ftell beyond 2 GiB.
bool aller_a(std::FILE* fichier, std::int64_t decalage, int origine);
std::optional<std::uint64_t> position_fichier(std::FILE* fichier);

// Whether std::filesystem tells a symbolic link from what it leads to here. On Windows it does not:
// it would walk into a linked folder, and remove_all would empty the folder the link leads to.
bool liens_symboliques_reconnus();

// A path as UTF-8 text, for messages and the page (what does not convert becomes U+FFFD), and back.
std::string texte_chemin(const std::filesystem::path& chemin);
std::filesystem::path chemin_texte(std::string_view utf8);
// The path as UTF-8 text, or nothing when it is not valid Unicode (bytes that are not UTF-8, or a
// lone UTF-16 surrogate on Windows).
std::optional<std::string> texte_chemin_exact(const std::filesystem::path& chemin);

}  // namespace vxg

#pragma once
// Installing a new copy of the program over the running one.
#include <expected>
#include <filesystem>
#include <string>

namespace vxg::shell {

// The path of the running program's file, resolved once at start (before any update replaces it).
std::expected<std::filesystem::path, std::string> executable_courant();

inline constexpr const char* texte_pas_un_programme =
    "mise à jour : le fichier reçu n'est pas un programme pour ce système";
inline constexpr const char* texte_hors_du_dossier =
    "mise à jour : le nouveau programme doit être dans le dossier du programme";

// Replaces `executable` by `nouveau` (a verified file in the same folder): either the new program is
// in place or the old one is untouched. `nouveau` must be a program for this system (ELF on Linux, PE
// on Windows), and gets the old file's permissions where files have them. `nouveau` is removed on
// failure.
std::expected<void, std::string> remplacer_executable(const std::filesystem::path& executable,
                                                      const std::filesystem::path& nouveau);

}  // namespace vxg::shell

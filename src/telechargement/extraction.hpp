#pragma once
// Unpacks a verified zip archive beside its destination folder D (into D.nouveau) and swaps it in,
// keeping the old content (D.ancien) until the new one is in place.
#include <archive.h>

#include <expected>
#include <filesystem>
#include <string>

#include "erreurs/erreurs.hpp"

namespace vxg {

// Refuses entries that climb with "..". Entries are written at absolute paths below D.nouveau, whose
// names are checked beforehand (relative, no "..", no write through a link of the archive): the
// writer's own checks for absolute paths and links would judge the whole path, and the user's data
// folder may well lie behind a link. No owner and no exact permissions: the umask applies and
// setuid, setgid and sticky bits are dropped, while the executable bits stay.
inline constexpr int drapeaux_extraction = ARCHIVE_EXTRACT_SECURE_NODOTDOT;

// D followed by a suffix on its own name ("jeux/x" → "jeux/x.nouveau").
std::filesystem::path dossier_voisin(const std::filesystem::path& dossier, std::string_view suffixe);

// Blocking. On failure D is as it was (or restored from D.ancien) and no D.nouveau remains.
std::expected<void, std::string> extraire_archive(const std::filesystem::path& archive,
                                                  const std::filesystem::path& destination);

}  // namespace vxg

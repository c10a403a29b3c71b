#pragma once
// Whether the running program may replace itself. A copy that the package manager installed, or one
// in a folder this user cannot write, is updated by whoever put it there: refused before anything
// is downloaded rather than failing at the last step.
#include <expected>
#include <filesystem>
#include <string>

namespace vxg::shell {

struct FaitsInstallation {
  bool installe_par_paquet = false;   // the package database lists the program's file
  bool dossier_inscriptible = true;   // this user may create a file beside it and rename over it
};

// Refused with the table's maj_paquet or maj_dossier_protege.
std::expected<void, std::string> verifier_installation(const FaitsInstallation& faits);

// What this system says about `executable` (a resolved path).
FaitsInstallation lire_faits_installation(const std::filesystem::path& executable);

}  // namespace vxg::shell

#pragma once
// Installing a new copy of the program over the running one.
#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace vxg::shell {

// The path of the running program's file, resolved once at start (before any update replaces it).
std::expected<std::filesystem::path, std::string> executable_courant();

// Where the replaced program waits, beside the new one, until the new one has started:
// ".<program's name>.precedent".
std::filesystem::path chemin_precedent(const std::filesystem::path& executable);

// Replaces `executable` by `nouveau` (a verified file in the same folder): either the new program is
// in place, the old one kept as chemin_precedent(executable), or the old one is untouched. `nouveau`
// must be a program for this system (ELF on Linux, PE on Windows), and gets the old file's
// permissions where files have them. `nouveau` is removed on failure.
std::expected<void, std::string> remplacer_executable(const std::filesystem::path& executable,
                                                      const std::filesystem::path& nouveau);

// Starts a program in this process's place (an exec): on success it does not come back, but for a
// stand-in; the system's reason on failure.
using Demarreur = std::function<std::expected<void, std::string>(const std::filesystem::path&)>;

// Starts `executable`; when it cannot start and the program it replaced is still kept, that one
// goes back in its place and starts instead. The program started, or why none did.
std::expected<std::filesystem::path, std::string> demarrer_ou_revenir(const std::filesystem::path& executable,
                                                                     const Demarreur& demarrer);

// Called once the program has started: the replaced one is no longer needed to go back to.
void oublier_precedent(const std::filesystem::path& executable);

}  // namespace vxg::shell

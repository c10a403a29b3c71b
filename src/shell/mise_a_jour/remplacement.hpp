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

// Puts the verified download `telecharge` (a file in the executable's folder) where it serves; it is
// removed on failure, and the running program is left as it was.
//  - Linux: it is the new program, which replaces `executable` (remplacer_executable).
//  - Windows: it is the new version's installer, kept as chemin_installeur(executable) until
//    demarrer_installeur starts it; the program's files are the installer's to replace.
std::expected<void, std::string> mettre_en_place(const std::filesystem::path& executable,
                                                 const std::filesystem::path& telecharge);

// Where the new version's installer waits beside the program: ".<program's name>.installeur.exe".
std::filesystem::path chemin_installeur(const std::filesystem::path& executable);

#ifdef _WIN32
// The installer's command line: passive (progress shown, nothing asked), the program started again
// once done, into the program's folder. It waits a few seconds for the program to end.
std::wstring ligne_installeur(const std::filesystem::path& installeur, const std::filesystem::path& dossier);

// Starts the installer that mettre_en_place kept, detached and inheriting no handle; this process must
// then end promptly so that the installer can replace its file. The system's reason on failure.
std::expected<void, std::string> demarrer_installeur(const std::filesystem::path& executable);
#else
// Replaces `executable` by `nouveau` (a verified file in the same folder): either the new program is
// in place, the old one kept as chemin_precedent(executable), or the old one is untouched. `nouveau`
// must be an ELF program, and gets the old file's permissions. `nouveau` is removed on failure.
std::expected<void, std::string> remplacer_executable(const std::filesystem::path& executable,
                                                      const std::filesystem::path& nouveau);
#endif

// Linux's restart. Starts a program in this process's place (an exec): on success it does not come back, but for a
// stand-in; the system's reason on failure.
using Demarreur = std::function<std::expected<void, std::string>(const std::filesystem::path&)>;

// Starts `executable`; when it cannot start and the program it replaced is still kept, that one
// goes back in its place and starts instead. The program started, or why none did.
std::expected<std::filesystem::path, std::string> demarrer_ou_revenir(const std::filesystem::path& executable,
                                                                     const Demarreur& demarrer);

// Called once the program has started: the replaced one is no longer needed to go back to, nor the
// installer that put it in place (one still running stays, and goes at the next start).
void oublier_precedent(const std::filesystem::path& executable);

}  // namespace vxg::shell

#pragma once
// What the zip reader does not check in entry names: a NUL byte in the central directory, which it
// would silently cut there, and names that would not stay inside the destination folder once the
// entry is written at an absolute path.
#include <cstdio>
#include <expected>
#include <string>
#include <string_view>

namespace vxg::telechargement {

// `archive` is the open archive; its position is the same on return. The reason when a name holds a
// NUL byte or the directory cannot be walked.
std::expected<void, std::string> verifier_noms_zip(std::FILE* archive);

// An entry's name as the zip reader gives it (bytes here, UTF-16 on Windows) must be relative and
// stay below the folder on every system: no leading separator, no ".." step, no backslash (a
// separator on Windows) and no colon (a drive letter or a stream name there). The reason otherwise.
std::expected<void, std::string> verifier_nom_entree(std::string_view nom);
std::expected<void, std::string> verifier_nom_entree(std::wstring_view nom);

}  // namespace vxg::telechargement

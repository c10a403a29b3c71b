#pragma once
// Reads a zip archive's central directory for what the zip reader hides: a NUL byte in an entry's
// name, which it would silently cut there.
#include <expected>
#include <string>

namespace vxg::telechargement {

// `fd` is the open archive (positioned anywhere; read with pread). The reason when a name holds a
// NUL byte or the directory cannot be walked.
std::expected<void, std::string> verifier_noms_zip(int fd);

}  // namespace vxg::telechargement

#pragma once
// The system's own sentence for an error, as UTF-8: shown to the user beside ours.
#include <string>
#include <system_error>

namespace vxg {

// On Windows, std::error_code::message() gives the system's sentence in the ANSI code page (or
// nothing useful at all for socket errors); here it is read as UTF-16 and converted.
std::string texte_erreur(const std::error_code& erreur);

// The C library's sentence for an errno value (strerror's), as UTF-8.
inline std::string texte_errno(int numero) { return texte_erreur(std::error_code(numero, std::generic_category())); }

}  // namespace vxg

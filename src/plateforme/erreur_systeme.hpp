#pragma once
// The system's own sentence for an error, as UTF-8: shown to the user beside ours.
#include <string>
#include <system_error>

namespace vxg {

// On Windows, std::error_code::message() gives the system's sentence in the ANSI code page (or
// nothing useful at all for socket errors); here it is read as UTF-16 and converted.
std::string texte_erreur(const std::error_code& erreur);

}  // namespace vxg

#include "plateforme/erreur_systeme.hpp"

#include "texte/utf8.hpp"

namespace vxg {

// strerror follows the locale's charset, which may not be UTF-8.
std::string texte_erreur(const std::error_code& erreur) { return texte::reparer_utf8(erreur.message()); }

}  // namespace vxg

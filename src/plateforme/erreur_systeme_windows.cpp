#include "plateforme/erreur_systeme.hpp"

#include <string_view>

#include "plateforme/utf16.hpp"
#include "texte/utf8.hpp"

namespace vxg {

// asio keeps Windows codes (sockets' included) in a category of its own.
std::string texte_erreur(const std::error_code& erreur) {
  const std::string_view categorie = erreur.category().name();
  if (erreur.category() == std::system_category() || categorie == "asio.system")
    return texte_erreur_windows(static_cast<unsigned long>(erreur.value()));
  return texte::reparer_utf8(erreur.message());
}

}  // namespace vxg

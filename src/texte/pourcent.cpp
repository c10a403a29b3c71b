#include "texte/pourcent.hpp"

#include "texte/hex.hpp"

namespace vxg::texte {

std::string decoder_pourcent(std::string_view octets, Plus plus) {
  std::string sortie;
  sortie.reserve(octets.size());
  for (std::size_t i = 0; i < octets.size(); ++i) {
    const char c = octets[i];
    if (c == '%' && i + 2 < octets.size()) {
      const int fort = valeur_hex(octets[i + 1]);
      const int faible = valeur_hex(octets[i + 2]);
      if (fort >= 0 && faible >= 0) {
        sortie.push_back(static_cast<char>(fort * 16 + faible));
        i += 2;
        continue;
      }
    }
    sortie.push_back(c == '+' && plus == Plus::espace ? ' ' : c);
  }
  return sortie;
}

}  // namespace vxg::texte

/*
 * Trims and decodes text taken from outside, refusing or stopping at malformed input instead of
 * guessing; the trimmed result is a view into the caller's text and lives no longer than it.
 */
#include "telechargement/texte.hpp"

#include <sodium.h>

#include "texte/blancs.hpp"
#include "texte/utf8.hpp"

namespace vxg::telechargement {

std::string_view sans_blancs(std::string_view texte) {
  // Leading side: walk forward over white code points.
  std::size_t debut = 0;
  while (debut < texte.size()) {
    const auto p = texte::lire_point_utf8(texte.substr(debut));
    if (!p || !texte::est_blanc(p->point)) break;
    debut += p->longueur;
  }
  // Trailing side: step back to each code point's lead byte.
  std::size_t fin = texte.size();
  while (fin > debut) {
    // Goes back over at most three continuation bytes. For "a" followed by E3 80 80 (U+3000), fin
    // is 4 and i moves from 3 to 1; the code point read there is 3 long and ends at 4, so fin
    // becomes 1.
    std::size_t i = fin - 1;
    while (i > debut && (static_cast<unsigned char>(texte[i]) & 0xC0) == 0x80 && fin - i < 4) --i;
    const auto p = texte::lire_point_utf8(texte.substr(i));
    if (!p || i + p->longueur != fin || !texte::est_blanc(p->point)) break;
    fin = i;
  }
  return texte.substr(debut, fin - debut);
}

std::optional<std::string> base64_standard(std::string_view texte) {
  if (texte.empty()) return std::string();
  std::string octets(texte.size() / 4 * 3 + 3, '\0');
  std::size_t longueur = 0;
  const char* fin = nullptr;
  // Given an end pointer, sodium stops at the first foreign character without failing, so the
  // pointer must be compared with the end of the text.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(octets.data()), octets.size(), texte.data(), texte.size(),
                        nullptr, &longueur, &fin, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fin != texte.data() + texte.size())
    return std::nullopt;
  octets.resize(longueur);
  return octets;
}

}  // namespace vxg::telechargement

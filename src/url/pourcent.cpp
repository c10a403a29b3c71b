/*
 * Percent-encodes text for the different parts of a URL. The text is decoded to code points, each
 * point is tested against the chosen set, and a point in the set is written as the escaped bytes
 * of its UTF-8 form.
 */
#include "url/pourcent.hpp"

#include "texte/utf8.hpp"

namespace vxg::url {

bool dans_ensemble(char32_t c, Ensemble ensemble) {
  if (c <= 0x1F || c > 0x7E) return true;
  // Cases run from wider sets to narrower ones, and the fallthroughs add up what each set
  // includes.
  switch (ensemble) {
    case Ensemble::controle_c0:
      return false;
    case Ensemble::fragment:
      return c == U' ' || c == U'"' || c == U'<' || c == U'>' || c == U'`';
    case Ensemble::requete_speciale:
      if (c == U'\'') return true;
      [[fallthrough]];
    case Ensemble::requete:
      return c == U' ' || c == U'"' || c == U'#' || c == U'<' || c == U'>';
    case Ensemble::formulaire:
      if (c == U'!' || (c >= U'\'' && c <= U')') || c == U'~') return true;
      [[fallthrough]];
    case Ensemble::composant:
      // '%' is in this range and in no narrower set, so the path and query sets leave existing
      // escapes as they are.
      if ((c >= U'$' && c <= U'&') || c == U'+' || c == U',') return true;
      [[fallthrough]];
    case Ensemble::infos_utilisateur:
      if (c == U'/' || c == U':' || c == U';' || c == U'=' || c == U'@' || (c >= U'[' && c <= U'^') ||
          c == U'|')
        return true;
      [[fallthrough]];
    case Ensemble::chemin:
      return dans_ensemble(c, Ensemble::requete) || c == U'?' || c == U'^' || c == U'`' || c == U'{' ||
             c == U'}';
  }
  return true;
}

void ajouter_encode(std::string& sortie, char32_t point, Ensemble ensemble, bool espace_en_plus) {
  static constexpr char chiffres[] = "0123456789ABCDEF";
  // Must come before the set test, which would turn the space into %20.
  if (espace_en_plus && point == U' ') {
    sortie.push_back('+');
    return;
  }
  if (!dans_ensemble(point, ensemble)) {
    sortie.push_back(static_cast<char>(point));
    return;
  }
  // U+00E9 becomes the bytes C3 A9, written "%C3%A9".
  std::string octets;
  texte::ajouter_utf8(octets, point);
  for (const char octet : octets) {
    const auto valeur = static_cast<unsigned char>(octet);
    sortie.push_back('%');
    sortie.push_back(chiffres[valeur >> 4]);
    sortie.push_back(chiffres[valeur & 0x0F]);
  }
}

std::string encoder_pourcent(std::string_view texte, Ensemble ensemble, bool espace_en_plus) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (const char32_t point : texte::decoder_utf8(texte)) ajouter_encode(sortie, point, ensemble, espace_en_plus);
  return sortie;
}

}  // namespace vxg::url

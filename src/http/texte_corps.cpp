/*
 * Turns response bytes into UTF-8 by the first evidence that applies: a byte-order mark, then the
 * label that charset_de takes from the Content-Type, then UTF-8 as the fallback. A mark is cut off
 * before decoding, so it does not appear in the text.
 */
#include "http/texte_corps.hpp"

#include "http/jeux_de_caracteres.hpp"
#include "texte/blancs.hpp"
#include "texte/casse.hpp"
#include "texte/utf8.hpp"

namespace vxg {

std::string charset_de(std::string_view content_type) {
  std::size_t debut = content_type.find(';');
  while (debut != std::string_view::npos) {
    std::size_t fin = content_type.find(';', debut + 1);
    // The last parameter has no closing semicolon, and npos makes substr run to the end. For
    // "a;b=c;d", debut 1 and fin 5 give 3, the length of "b=c".
    const std::size_t longueur = fin == std::string_view::npos ? std::string_view::npos : fin - debut - 1;
    std::string_view parametre = texte::rogner_http(content_type.substr(debut + 1, longueur));
    std::size_t egal = parametre.find('=');
    if (egal != std::string_view::npos && texte::minuscules_ascii(texte::rogner_http(parametre.substr(0, egal))) == "charset") {
      std::string_view valeur = texte::rogner_http(parametre.substr(egal + 1));
      // The size test keeps a lone quote from counting as both ends, where size() - 2 would wrap
      // around.
      if (valeur.size() >= 2 && valeur.front() == '"' && valeur.back() == '"')
        valeur = valeur.substr(1, valeur.size() - 2);
      return texte::minuscules_ascii(texte::rogner_http(valeur));
    }
    debut = fin;
  }
  return {};
}

std::string texte_corps(std::string_view octets, const std::optional<std::string>& content_type) {
  if (octets.starts_with("\xEF\xBB\xBF")) return texte::reparer_utf8_par_octet(octets.substr(3));
  if (octets.starts_with("\xFF\xFE")) return decoder_utf16(octets.substr(2), false);
  if (octets.starts_with("\xFE\xFF")) return decoder_utf16(octets.substr(2), true);

  const std::string charset = content_type ? charset_de(*content_type) : std::string();
  if (charset.empty() || charset == "utf-8" || charset == "utf8") return texte::reparer_utf8_par_octet(octets);
  auto converti = decoder_charset(octets, charset);
  if (!converti) return texte::reparer_utf8_par_octet(octets);
  return *converti;
}

}  // namespace vxg

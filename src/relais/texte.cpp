/*
 * Cuts, trims, splits and decodes text as UTF-8. The shared step is lire_point, which decodes one
 * code point and advances the caller's index, so valid input is cut only between characters. The
 * form readers both go through parcourir_formulaire, which hands raw pieces to a callback;
 * decoding comes after the split, so an escaped "&" or "=" can't divide a pair. Returned views
 * point into the caller's text and must not outlive it.
 */
#include "relais/texte.hpp"

#include "texte/blancs.hpp"
#include "texte/pourcent.hpp"
#include "texte/utf8.hpp"

namespace vxg::relais {
namespace {

// Start of the code point that ends just before `fin`.
std::size_t debut_point_precedent(std::string_view t, std::size_t fin) {
  // Needs `fin` of at least 1, or the subtraction wraps; the loop in rogner ensures it by running
  // only while fin > debut.
  std::size_t i = fin - 1;
  while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
  return i;
}

}  // namespace

char32_t lire_point(std::string_view t, std::size_t& i) {
  const auto o = static_cast<unsigned char>(t[i]);
  // The lead byte gives the number of continuation bytes and the bits to keep: C3 A9 has one, and
  // reads as (0x03 << 6) | 0x29 = 0xE9.
  int suite = o < 0x80 ? 0 : o < 0xE0 ? 1 : o < 0xF0 ? 2 : 3;
  char32_t p = suite == 0 ? o : suite == 1 ? (o & 0x1F) : suite == 2 ? (o & 0x0F) : (o & 0x07);
  ++i;
  // The size test keeps a sequence cut short at the end of the text from being read past it.
  for (; suite > 0 && i < t.size(); --suite, ++i) p = (p << 6) | (static_cast<unsigned char>(t[i]) & 0x3F);
  return p;
}

std::vector<std::string_view> mots(std::string_view ligne) {
  std::vector<std::string_view> resultat;
  std::size_t debut = std::string_view::npos;
  std::size_t i = 0;
  while (i < ligne.size()) {
    // lire_point moves `i`, so the start of this code point is kept: a word ends before its
    // separator, not after it.
    std::size_t ici = i;
    bool espace = texte::est_blanc(lire_point(ligne, i));
    if (espace && debut != std::string_view::npos) {
      resultat.push_back(ligne.substr(debut, ici - debut));
      debut = std::string_view::npos;
    } else if (!espace && debut == std::string_view::npos) {
      debut = ici;
    }
  }
  if (debut != std::string_view::npos) resultat.push_back(ligne.substr(debut));
  return resultat;
}

std::string_view rogner(std::string_view texte) {
  // Most texts begin and end with a printable ASCII byte: nothing to decode then.
  const auto imprimable = [](char c) { return c > 0x20 && c < 0x7F; };
  if (texte.empty() || (imprimable(texte.front()) && imprimable(texte.back()))) return texte;
  std::size_t debut = 0;
  while (debut < texte.size()) {
    std::size_t i = debut;
    if (!texte::est_blanc(lire_point(texte, i))) break;
    debut = i;
  }
  std::size_t fin = texte.size();
  while (fin > debut) {
    std::size_t d = debut_point_precedent(texte, fin);
    std::size_t i = d;
    if (!texte::est_blanc(lire_point(texte, i))) break;
    fin = d;
  }
  return texte.substr(debut, fin - debut);
}

std::string premiers_caracteres(std::string_view texte, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t compte = 0; compte < n && i < texte.size(); ++compte) lire_point(texte, i);
  return std::string(texte.substr(0, i));
}

namespace {

// "+" as a space, then %XX decoded, then ill-formed UTF-8 replaced: the URL standard's reading of
// one name or value, in one pass for the common valid case.
std::string decoder_composant(std::string_view morceau) {
  std::string octets = texte::decoder_pourcent(morceau, texte::Plus::espace);
  if (texte::est_utf8_valide(octets)) return octets;
  return texte::reparer_utf8(octets);
}

// Walks the non-empty "name=value" pieces between '&' separators, undecoded; stops when `voir`
// answers true.
template <class F>
void parcourir_formulaire(std::string_view octets, F&& voir) {
  std::size_t debut = 0;
  // "<=" is safe for find and substr at the very end; the last piece sets `debut` to size + 1,
  // which ends the loop.
  while (debut <= octets.size()) {
    std::size_t fin = octets.find('&', debut);
    if (fin == std::string_view::npos) fin = octets.size();
    const std::string_view morceau = octets.substr(debut, fin - debut);
    debut = fin + 1;
    if (morceau.empty()) continue;
    const std::size_t egal = morceau.find('=');
    const std::string_view nom = morceau.substr(0, egal);
    // Without "=" the whole piece is the name and the value is empty; "a=b=c" gives "a" and "b=c".
    const std::string_view valeur = egal == std::string_view::npos ? std::string_view() : morceau.substr(egal + 1);
    if (voir(nom, valeur)) return;
  }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> paires_formulaire(std::string_view octets) {
  std::vector<std::pair<std::string, std::string>> paires;
  parcourir_formulaire(octets, [&](std::string_view nom, std::string_view valeur) {
    paires.emplace_back(decoder_composant(nom), decoder_composant(valeur));
    return false;
  });
  return paires;
}

std::optional<std::string> premiere_valeur_formulaire(std::string_view octets, std::string_view cle) {
  std::optional<std::string> trouvee;
  parcourir_formulaire(octets, [&](std::string_view nom, std::string_view valeur) {
    // Names are compared once decoded, so "%75id" matches the key "uid".
    if (decoder_composant(nom) != cle) return false;
    trouvee = decoder_composant(valeur);
    return true;
  });
  return trouvee;
}

std::string encoder_non_reserves(std::string_view texte) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(texte.size());
  // The unsigned type matters: a negative char would make c >> 4 a negative index into `hex`.
  for (unsigned char c : texte) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      s.push_back(static_cast<char>(c));
    } else {
      s.push_back('%');
      s.push_back(hex[c >> 4]);
      s.push_back(hex[c & 0x0F]);
    }
  }
  return s;
}

}  // namespace vxg::relais

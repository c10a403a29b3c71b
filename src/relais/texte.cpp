#include "relais/texte.hpp"

#include "url/utf8.hpp"

namespace vxg::relais {
namespace {

// Start of the code point that ends just before `fin`.
std::size_t debut_point_precedent(std::string_view t, std::size_t fin) {
  std::size_t i = fin - 1;
  while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
  return i;
}

}  // namespace

char32_t lire_point(std::string_view t, std::size_t& i) {
  const auto o = static_cast<unsigned char>(t[i]);
  int suite = o < 0x80 ? 0 : o < 0xE0 ? 1 : o < 0xF0 ? 2 : 3;
  char32_t p = suite == 0 ? o : suite == 1 ? (o & 0x1F) : suite == 2 ? (o & 0x0F) : (o & 0x07);
  ++i;
  for (; suite > 0 && i < t.size(); --suite, ++i) p = (p << 6) | (static_cast<unsigned char>(t[i]) & 0x3F);
  return p;
}

std::vector<std::string_view> mots(std::string_view ligne) {
  std::vector<std::string_view> resultat;
  std::size_t debut = std::string_view::npos;
  std::size_t i = 0;
  while (i < ligne.size()) {
    std::size_t ici = i;
    bool espace = est_espace(lire_point(ligne, i));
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

bool est_espace(char32_t p) {
  return (p >= 0x09 && p <= 0x0D) || p == 0x20 || p == 0x85 || p == 0xA0 || p == 0x1680 ||
         (p >= 0x2000 && p <= 0x200A) || p == 0x2028 || p == 0x2029 || p == 0x202F || p == 0x205F || p == 0x3000;
}

std::string_view rogner(std::string_view texte) {
  // Most texts begin and end with a printable ASCII byte: nothing to decode then.
  const auto imprimable = [](char c) { return c > 0x20 && c < 0x7F; };
  if (texte.empty() || (imprimable(texte.front()) && imprimable(texte.back()))) return texte;
  std::size_t debut = 0;
  while (debut < texte.size()) {
    std::size_t i = debut;
    if (!est_espace(lire_point(texte, i))) break;
    debut = i;
  }
  std::size_t fin = texte.size();
  while (fin > debut) {
    std::size_t d = debut_point_precedent(texte, fin);
    std::size_t i = d;
    if (!est_espace(lire_point(texte, i))) break;
    fin = d;
  }
  return texte.substr(debut, fin - debut);
}

std::string premiers_caracteres(std::string_view texte, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t compte = 0; compte < n && i < texte.size(); ++compte) lire_point(texte, i);
  return std::string(texte.substr(0, i));
}

bool utf8_valide(std::string_view t) {
  std::size_t i = 0;
  const std::size_t n = t.size();
  while (i < n) {
    const auto o = static_cast<unsigned char>(t[i]);
    if (o < 0x80) {
      ++i;
      continue;
    }
    auto suite = [&](std::size_t k, unsigned char bas = 0x80, unsigned char haut = 0xBF) {
      if (i + k >= n) return false;
      const auto c = static_cast<unsigned char>(t[i + k]);
      return c >= bas && c <= haut;
    };
    std::size_t longueur = 0;
    if (o >= 0xC2 && o <= 0xDF) longueur = suite(1) ? 2 : 0;
    else if (o == 0xE0) longueur = suite(1, 0xA0) && suite(2) ? 3 : 0;
    else if (o == 0xED) longueur = suite(1, 0x80, 0x9F) && suite(2) ? 3 : 0;
    else if (o >= 0xE1 && o <= 0xEF) longueur = suite(1) && suite(2) ? 3 : 0;
    else if (o == 0xF0) longueur = suite(1, 0x90) && suite(2) && suite(3) ? 4 : 0;
    else if (o >= 0xF1 && o <= 0xF3) longueur = suite(1) && suite(2) && suite(3) ? 4 : 0;
    else if (o == 0xF4) longueur = suite(1, 0x80, 0x8F) && suite(2) && suite(3) ? 4 : 0;
    if (longueur == 0) return false;
    i += longueur;
  }
  return true;
}

std::string utf8_remplace(std::string_view octets) {
  // Valid text, by far the common case, is kept without a pass through code points.
  if (utf8_valide(octets)) return std::string(octets);
  return url::utf8_valide(octets);
}

std::string minuscules_ascii(std::string_view texte) {
  std::string s(texte);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool egal_sans_casse_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

namespace {

int valeur_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "+" as a space, then %XX decoded, then ill-formed UTF-8 replaced: the URL standard's reading of
// one name or value, in one pass for the common valid case.
std::string decoder_composant(std::string_view morceau) {
  std::string octets;
  octets.reserve(morceau.size());
  for (std::size_t i = 0; i < morceau.size(); ++i) {
    const char c = morceau[i];
    if (c == '+') {
      octets.push_back(' ');
    } else if (c == '%' && i + 2 < morceau.size() && valeur_hex(morceau[i + 1]) >= 0 && valeur_hex(morceau[i + 2]) >= 0) {
      octets.push_back(static_cast<char>(valeur_hex(morceau[i + 1]) * 16 + valeur_hex(morceau[i + 2])));
      i += 2;
    } else {
      octets.push_back(c);
    }
  }
  if (utf8_valide(octets)) return octets;
  return url::utf8_valide(octets);
}

// Walks the non-empty "name=value" pieces between '&' separators, undecoded; stops when `voir`
// answers true.
template <class F>
void parcourir_formulaire(std::string_view octets, F&& voir) {
  std::size_t debut = 0;
  while (debut <= octets.size()) {
    std::size_t fin = octets.find('&', debut);
    if (fin == std::string_view::npos) fin = octets.size();
    const std::string_view morceau = octets.substr(debut, fin - debut);
    debut = fin + 1;
    if (morceau.empty()) continue;
    const std::size_t egal = morceau.find('=');
    const std::string_view nom = morceau.substr(0, egal);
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

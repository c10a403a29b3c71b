#include "telechargement/texte.hpp"

#include <sodium.h>

namespace vxg::telechargement {
namespace {

// Length of the well-formed sequence at `i`, or the length of its maximal ill-formed prefix as a
// negative number (at least one byte).
int sequence(std::string_view s, std::size_t i) {
  auto o = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = o(i);
  if (b < 0x80) return 1;
  int n;
  unsigned char bas = 0x80, haut = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) n = 2;
  else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) bas = 0xA0;
    if (b == 0xED) haut = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) bas = 0x90;
    if (b == 0xF4) haut = 0x8F;
  } else
    return -1;
  for (int k = 1; k < n; ++k) {
    if (i + k >= s.size()) return -k;
    unsigned char c = o(i + k);
    unsigned char min = k == 1 ? bas : 0x80, max = k == 1 ? haut : 0xBF;
    if (c < min || c > max) return -k;
  }
  return n;
}

bool blanc(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

char32_t valeur(std::string_view s, std::size_t i, int n) {
  auto o = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[k])); };
  if (n == 1) return o(i);
  if (n == 2) return ((o(i) & 0x1F) << 6) | (o(i + 1) & 0x3F);
  if (n == 3) return ((o(i) & 0x0F) << 12) | ((o(i + 1) & 0x3F) << 6) | (o(i + 2) & 0x3F);
  return ((o(i) & 0x07) << 18) | ((o(i + 1) & 0x3F) << 12) | ((o(i + 2) & 0x3F) << 6) | (o(i + 3) & 0x3F);
}

}  // namespace

bool utf8_valide(std::string_view octets) {
  for (std::size_t i = 0; i < octets.size();) {
    int n = sequence(octets, i);
    if (n < 0) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

std::string utf8_avec_remplacement(std::string_view octets) {
  std::string texte;
  texte.reserve(octets.size());
  for (std::size_t i = 0; i < octets.size();) {
    int n = sequence(octets, i);
    if (n > 0) {
      texte.append(octets.substr(i, static_cast<std::size_t>(n)));
      i += static_cast<std::size_t>(n);
    } else {
      texte += "\xEF\xBF\xBD";
      i += static_cast<std::size_t>(-n);
    }
  }
  return texte;
}

std::string_view sans_blancs(std::string_view texte) {
  // Leading side: walk forward over white code points.
  std::size_t debut = 0;
  while (debut < texte.size()) {
    int n = sequence(texte, debut);
    if (n < 0 || !blanc(valeur(texte, debut, n))) break;
    debut += static_cast<std::size_t>(n);
  }
  // Trailing side: step back to each code point's lead byte.
  std::size_t fin = texte.size();
  while (fin > debut) {
    std::size_t i = fin - 1;
    while (i > debut && (static_cast<unsigned char>(texte[i]) & 0xC0) == 0x80 && fin - i < 4) --i;
    int n = sequence(texte, i);
    if (n < 0 || i + static_cast<std::size_t>(n) != fin || !blanc(valeur(texte, i, n))) break;
    fin = i;
  }
  return texte.substr(debut, fin - debut);
}

char minuscule_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool egal_sans_casse_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (minuscule_ascii(a[i]) != minuscule_ascii(b[i])) return false;
  return true;
}

std::optional<std::string> base64_standard(std::string_view texte) {
  if (texte.empty()) return std::string();
  std::string octets(texte.size() / 4 * 3 + 3, '\0');
  std::size_t longueur = 0;
  const char* fin = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(octets.data()), octets.size(), texte.data(), texte.size(),
                        nullptr, &longueur, &fin, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fin != texte.data() + texte.size())
    return std::nullopt;
  octets.resize(longueur);
  return octets;
}

}  // namespace vxg::telechargement

/*
 * Decodes Punycode into code points. Characters before the last hyphen are copied as they are; the
 * rest is a series of variable-length numbers, each saying which code point to insert next and
 * where. After each insertion the bias is adapted, which changes how the digits of the next number
 * are read.
 */
#include "url/punycode.hpp"

#include <cstdint>
#include <limits>

namespace vxg::url {

namespace {

constexpr std::uint32_t base = 36;
constexpr std::uint32_t t_min = 1;
constexpr std::uint32_t t_max = 26;
constexpr std::uint32_t biais_depart = 72;
constexpr std::uint32_t n_depart = 0x80;
constexpr std::uint32_t maximum = std::numeric_limits<std::uint32_t>::max();

std::uint32_t adapter(std::uint32_t delta, std::uint32_t nombre, bool premier) {
  delta = premier ? delta / 700 : delta / 2;
  delta += delta / nombre;
  std::uint32_t k = 0;
  // The threshold is 35 * 26 / 2 = 455.
  while (delta > ((base - t_min) * t_max) / 2) {
    delta /= base - t_min;
    k += base;
  }
  return k + (base - t_min + 1) * delta / (delta + 38);
}

std::optional<std::uint32_t> chiffre(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A');
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0' + 26);
  return std::nullopt;
}

}  // namespace

std::optional<std::u32string> decoder_punycode(std::string_view entree) {
  std::u32string sortie;
  std::size_t lecture = 0;
  if (const auto tiret = entree.rfind('-'); tiret != std::string_view::npos) {
    for (std::size_t i = 0; i < tiret; ++i) {
      if (static_cast<unsigned char>(entree[i]) >= 0x80) return std::nullopt;
      sortie.push_back(static_cast<unsigned char>(entree[i]));
    }
    lecture = tiret + 1;
  }
  std::uint32_t n = n_depart;
  std::uint32_t i = 0;
  std::uint32_t biais = biais_depart;
  while (lecture < entree.size()) {
    const std::uint32_t ancien_i = i;
    std::uint32_t poids = 1;
    for (std::uint32_t k = base;; k += base) {
      if (lecture >= entree.size()) return std::nullopt;
      const auto d = chiffre(entree[lecture++]);
      if (!d) return std::nullopt;
      // Tested by division before the sum, so i cannot wrap around.
      if (*d > (maximum - i) / poids) return std::nullopt;
      i += *d * poids;
      // A digit below this threshold ends the number.
      const std::uint32_t t = k <= biais ? t_min : (k >= biais + t_max ? t_max : k - biais);
      if (*d < t) break;
      if (poids > maximum / (base - t)) return std::nullopt;
      poids *= base - t;
    }
    const auto longueur = static_cast<std::uint32_t>(sortie.size() + 1);
    // i is incremented after each insertion, so an old value of 0 marks the first one.
    biais = adapter(i - ancien_i, longueur, ancien_i == 0);
    if (i / longueur > maximum - n) return std::nullopt;
    // "mnchen-3ya" gives i = 29 + 24 * 35 = 869 and a length of 7: 869 / 7 = 124 makes n 252
    // (U+00FC), and the remainder 1 puts it after the "m".
    n += i / longueur;
    i %= longueur;
    if (n < 0x80 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return std::nullopt;
    sortie.insert(sortie.begin() + i, static_cast<char32_t>(n));
    ++i;
  }
  return sortie;
}

}  // namespace vxg::url

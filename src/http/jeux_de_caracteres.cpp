/*
 * Converts text bytes in a named character set to UTF-8. decoder_charset tries the UTF-16 labels
 * first, then a sorted table whose entry maps the bytes from 0x80 up. An unknown label gives
 * nullopt, while malformed UTF-16 still decodes, with U+FFFD marking the bad parts.
 */
#include "http/jeux_de_caracteres.hpp"

#include <algorithm>
#include <cstdint>

#include "http/tables_caracteres.hpp"
#include "texte/utf8.hpp"

namespace vxg {
namespace {

struct Utf16 {
  std::string_view etiquette;
  bool gros_boutiste;
};

// Without a byte-order mark (the body's own has been read already), "utf-16" is little-endian.
constexpr Utf16 etiquettes_utf16[] = {
    {"utf-16", false}, {"utf-16be", true}, {"utf-16le", false}, {"utf16", false}, {"utf16be", true}, {"utf16le", false},
};

std::string decoder_octets(std::string_view octets, const MoitieHaute& haute) {
  std::string r;
  r.reserve(octets.size() * 2);
  for (char c : octets) {
    // Plain char may be signed, and 0xE9 would then be negative and pass for ASCII; unsigned, it
    // reads haute[0x69].
    const auto o = static_cast<unsigned char>(c);
    if (o < 0x80)
      r += c;
    else
      texte::ajouter_utf8(r, haute[o - 0x80]);
  }
  return r;
}

}  // namespace

std::string decoder_utf16(std::string_view octets, bool gros_boutiste) {
  // Reads i and i + 1 unchecked, so two bytes must remain. Bytes 20 AC give 0x20AC big-endian,
  // 0xAC20 little-endian.
  const auto unite = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(octets[i]), b = static_cast<unsigned char>(octets[i + 1]);
    return gros_boutiste ? (a << 8 | b) : (b << 8 | a);
  };
  std::string r;
  r.reserve(octets.size() * 3 / 2);
  std::size_t i = 0;
  while (i < octets.size()) {
    const std::size_t reste = octets.size() - i;
    if (reste < 2) {
      texte::ajouter_utf8(r, 0xFFFD);
      ++i;
      continue;
    }
    const char32_t u = unite(i);
    if (u < 0xD800 || u > 0xDFFF) {
      texte::ajouter_utf8(r, u);
      i += 2;
      continue;
    }
    // A high surrogate then a low one make one character; anything else is an error.
    if (u <= 0xDBFF && reste >= 4) {
      const char32_t v = unite(i + 2);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        texte::ajouter_utf8(r, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        i += 4;
        continue;
      }
    }
    texte::ajouter_utf8(r, 0xFFFD);
    ++i;
  }
  return r;
}

std::optional<std::string> decoder_charset(std::string_view octets, std::string_view etiquette) {
  for (const auto& e : etiquettes_utf16)
    if (e.etiquette == etiquette) return decoder_utf16(octets, e.gros_boutiste);
  const auto& etiquettes = etiquettes_charsets();
  // The search needs labels in ascending order and stops at the first one not below etiquette,
  // hence the equality test afterwards.
  auto it = std::lower_bound(etiquettes.begin(), etiquettes.end(), etiquette,
                             [](const EtiquetteCharset& e, std::string_view nom) { return e.etiquette < nom; });
  if (it == etiquettes.end() || it->etiquette != etiquette) return std::nullopt;
  return decoder_octets(octets, *it->table);
}

}  // namespace vxg

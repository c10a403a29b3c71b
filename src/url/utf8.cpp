/*
 * Converts between UTF-8 bytes and code points. The decoder keeps a small state between bytes: the
 * bits gathered so far, how many continuation bytes are due, and the range allowed for the next
 * one. Ill-formed input does not stop it; a replacement character takes the place of the bad
 * bytes.
 */
#include "url/utf8.hpp"

namespace vxg::url {

namespace {
constexpr char32_t remplacement = 0xFFFD;
}

std::u32string decoder_utf8(std::string_view octets) {
  std::u32string sortie;
  // A byte yields at most one point, so this is enough room.
  sortie.reserve(octets.size());
  char32_t point = 0;
  int restants = 0;
  unsigned char borne_basse = 0x80;
  unsigned char borne_haute = 0xBF;
  for (std::size_t i = 0; i < octets.size(); ++i) {
    const auto octet = static_cast<unsigned char>(octets[i]);
    if (restants == 0) {
      if (octet <= 0x7F) {
        sortie.push_back(octet);
      } else if (octet >= 0xC2 && octet <= 0xDF) {
        restants = 1;
        point = octet & 0x1F;
      } else if (octet >= 0xE0 && octet <= 0xEF) {
        // E0 and ED narrow the next byte to refuse overlong forms and surrogates.
        if (octet == 0xE0) borne_basse = 0xA0;
        if (octet == 0xED) borne_haute = 0x9F;
        restants = 2;
        point = octet & 0x0F;
      } else if (octet >= 0xF0 && octet <= 0xF4) {
        // F0 refuses overlong forms below U+10000, and F4 refuses values past U+10FFFF.
        if (octet == 0xF0) borne_basse = 0x90;
        if (octet == 0xF4) borne_haute = 0x8F;
        restants = 3;
        point = octet & 0x07;
      } else {
        // Stray continuation bytes and bytes that can start no sequence, such as C0 or FF, end up
        // here.
        sortie.push_back(remplacement);
      }
      continue;
    }
    if (octet < borne_basse || octet > borne_haute) {
      // The offending byte starts over: it may begin a valid sequence of its own.
      point = 0;
      restants = 0;
      borne_basse = 0x80;
      borne_haute = 0xBF;
      sortie.push_back(remplacement);
      // Cannot loop forever: with restants back at 0, the next pass consumes the byte.
      --i;
      continue;
    }
    // The narrowed range applies to the first continuation byte alone.
    borne_basse = 0x80;
    borne_haute = 0xBF;
    // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    point = (point << 6) | (octet & 0x3F);
    if (--restants == 0) {
      sortie.push_back(point);
      point = 0;
    }
  }
  // Text cut off in mid-sequence gives one replacement for the whole unfinished part.
  if (restants != 0) sortie.push_back(remplacement);
  return sortie;
}

// Writes the point without checking it: surrogates and values past U+10FFFF are the caller's
// concern, and decoder_utf8 yields neither.
void ajouter_utf8(std::string& sortie, char32_t point) {
  if (point < 0x80) {
    sortie.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    sortie.push_back(static_cast<char>(0xC0 | (point >> 6)));
    sortie.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    sortie.push_back(static_cast<char>(0xE0 | (point >> 12)));
    sortie.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    sortie.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    sortie.push_back(static_cast<char>(0xF0 | (point >> 18)));
    sortie.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    sortie.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    sortie.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

std::string encoder_utf8(std::u32string_view points) {
  std::string sortie;
  sortie.reserve(points.size());
  for (const char32_t point : points) ajouter_utf8(sortie, point);
  return sortie;
}

std::string utf8_valide(std::string_view octets) { return encoder_utf8(decoder_utf8(octets)); }

}  // namespace vxg::url

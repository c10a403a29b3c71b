#include "texte/utf8.hpp"

namespace vxg::texte {
namespace {

constexpr std::string_view remplacement = "\xEF\xBF\xBD";  // U+FFFD

struct Debut {
  std::size_t longueur;  // bytes that belong to the sequence, at least 1
  bool complet;
};

// How far the head of `octets` (not empty) goes as the start of a well-formed sequence. The
// second byte's range is narrowed after E0, ED, F0 and F4: that refuses overlong forms,
// surrogates and points above U+10FFFF at the first byte that shows them.
Debut debut_sequence(std::string_view octets) {
  const auto tete = static_cast<unsigned char>(octets[0]);
  if (tete < 0x80) return {1, true};
  std::size_t attendu;
  unsigned char bas = 0x80, haut = 0xBF;
  if (tete >= 0xC2 && tete <= 0xDF) {
    attendu = 2;
  } else if (tete >= 0xE0 && tete <= 0xEF) {
    attendu = 3;
    if (tete == 0xE0) bas = 0xA0;
    if (tete == 0xED) haut = 0x9F;
  } else if (tete >= 0xF0 && tete <= 0xF4) {
    attendu = 4;
    if (tete == 0xF0) bas = 0x90;
    if (tete == 0xF4) haut = 0x8F;
  } else {
    return {1, false};
  }
  std::size_t i = 1;
  for (; i < attendu && i < octets.size(); ++i) {
    const auto suite = static_cast<unsigned char>(octets[i]);
    if (suite < bas || suite > haut) return {i, false};
    bas = 0x80;
    haut = 0xBF;
  }
  return {i, i == attendu};
}

char32_t point_de(std::string_view sequence) {
  const auto tete = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return tete;
  char32_t point = tete & (0x7F >> sequence.size());
  for (std::size_t i = 1; i < sequence.size(); ++i) point = (point << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  return point;
}

// Length of the longest well-formed start of `octets`. ASCII, most of what passes through, is
// skipped without decoding.
std::size_t prefixe_valide(std::string_view octets) {
  std::size_t i = 0;
  while (i < octets.size()) {
    if (static_cast<unsigned char>(octets[i]) < 0x80) {
      ++i;
      continue;
    }
    const Debut d = debut_sequence(octets.substr(i));
    if (!d.complet) break;
    i += d.longueur;
  }
  return i;
}

}  // namespace

std::size_t longueur_sequence_utf8(std::string_view octets) {
  if (octets.empty()) return 0;
  const Debut d = debut_sequence(octets);
  return d.complet ? d.longueur : 0;
}

std::optional<PointUtf8> lire_point_utf8(std::string_view octets) {
  const std::size_t n = longueur_sequence_utf8(octets);
  if (n == 0) return std::nullopt;
  return PointUtf8{point_de(octets.substr(0, n)), n};
}

bool est_utf8_valide(std::string_view octets) { return prefixe_valide(octets) == octets.size(); }

std::string reparer_utf8(std::string_view octets) {
  std::string sortie;
  sortie.reserve(octets.size());
  while (!octets.empty()) {
    const std::size_t bon = prefixe_valide(octets);
    sortie.append(octets.substr(0, bon));
    if (bon == octets.size()) break;
    sortie += remplacement;
    octets.remove_prefix(bon + debut_sequence(octets.substr(bon)).longueur);
  }
  return sortie;
}

std::string reparer_utf8_par_octet(std::string_view octets) {
  std::string sortie;
  sortie.reserve(octets.size());
  while (!octets.empty()) {
    std::size_t n = longueur_sequence_utf8(octets);
    if (n == 0) {
      sortie += remplacement;
      n = 1;
    } else {
      sortie.append(octets.substr(0, n));
    }
    octets.remove_prefix(n);
  }
  return sortie;
}

std::u32string decoder_utf8(std::string_view octets) {
  std::u32string points;
  points.reserve(octets.size());
  while (!octets.empty()) {
    const Debut d = debut_sequence(octets);
    points.push_back(d.complet ? point_de(octets.substr(0, d.longueur)) : U'\uFFFD');
    octets.remove_prefix(d.longueur);
  }
  return points;
}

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

}  // namespace vxg::texte

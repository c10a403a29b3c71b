/*
 * Converts IPv6 text to eight 16-bit pieces and back. The parser fills pieces from left to right,
 * notes where "::" stood, and at the end moves the pieces after it to the right edge. The
 * serializer looks for the zero run to shorten before it writes anything. Neither direction
 * handles surrounding brackets.
 */
#include <optional>

#include "erreurs/erreurs.hpp"
#include "texte/hex.hpp"
#include "url/hote.hpp"

namespace vxg::url {

namespace {

bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::expected<Ipv6, std::string> analyser_ipv6(std::string_view entree) {
  Ipv6 resultat;
  auto& morceaux = resultat.morceaux;
  // Index of the next piece to fill. Pieces passed over are not written, so the parser relies on
  // them starting at zero.
  std::size_t indice = 0;
  std::optional<std::size_t> compression;
  std::size_t position = 0;
  const auto car = [&](std::size_t p) -> char { return p < entree.size() ? entree[p] : '\0'; };
  const auto fin = [&] { return position >= entree.size(); };

  if (car(position) == ':') {
    if (car(position + 1) != ':') return echec<Erreur::ipv6_deux_points_en_tete>();
    position += 2;
    // "::" takes up one piece itself, so it stands for at least one zero group.
    ++indice;
    compression = indice;
  }
  while (!fin()) {
    // Checked before a piece is written, which keeps the index inside the array.
    if (indice == 8) return echec<Erreur::ipv6_plus_de_huit_groupes>();
    if (car(position) == ':') {
      if (compression) return echec<Erreur::ipv6_compression_en_double>();
      ++position;
      ++indice;
      compression = indice;
      continue;
    }
    unsigned valeur = 0;
    std::size_t longueur = 0;
    while (longueur < 4 && !fin() && texte::valeur_hex(car(position)) >= 0) {
      valeur = valeur * 16 + static_cast<unsigned>(texte::valeur_hex(car(position)));
      ++position;
      ++longueur;
    }
    if (car(position) == '.' && !fin()) {
      // Embedded IPv4 tail: re-read the group as decimal.
      if (longueur == 0) return echec<Erreur::ipv6_groupe_ipv4_vide>();
      position -= longueur;
      // The four octets need two pieces, so the tail can start at piece 6 at the latest.
      if (indice > 6) return echec<Erreur::ipv6_ipv4_mal_placee>();
      int vus = 0;
      while (!fin()) {
        std::optional<unsigned> octet;
        if (vus > 0) {
          if (car(position) == '.' && vus < 4) {
            ++position;
          } else {
            return echec<Erreur::ipv6_ipv4_mal_formee>();
          }
        }
        if (fin() || !est_chiffre(car(position))) return echec<Erreur::ipv6_ipv4_mal_formee>();
        while (!fin() && est_chiffre(car(position))) {
          const unsigned chiffre = static_cast<unsigned>(car(position) - '0');
          if (!octet) {
            octet = chiffre;
          } else if (*octet == 0) {
            // A lone 0 is fine, but a digit after it, as in "01", is refused.
            return echec<Erreur::ipv6_ipv4_zero_en_tete>();
          } else {
            octet = *octet * 10 + chiffre;
          }
          if (*octet > 255) return echec<Erreur::ipv6_octet_ipv4_trop_grand>();
          ++position;
        }
        // Two octets share a piece: 1.2 gives 1 * 0x100 + 2 = 0x0102.
        morceaux[indice] = static_cast<std::uint16_t>(morceaux[indice] * 0x100 + *octet);
        ++vus;
        if (vus == 2 || vus == 4) ++indice;
      }
      if (vus != 4) return echec<Erreur::ipv6_ipv4_incomplete>();
      break;
    }
    if (car(position) == ':' && !fin()) {
      ++position;
      // A single final colon is refused; in "1::" the second colon is still unread here, so that
      // passes.
      if (fin()) return echec<Erreur::ipv6_deux_points_final>();
    } else if (!fin()) {
      return echec<Erreur::ipv6_caractere_inattendu>();
    }
    morceaux[indice] = static_cast<std::uint16_t>(valeur);
    ++indice;
  }
  if (compression) {
    // For "1::2:3", pieces 2 and 3 move to 6 and 7. Going from the right keeps unmoved pieces from
    // being overwritten.
    std::size_t echanges = indice - *compression;
    indice = 7;
    while (indice != 0 && echanges > 0) {
      std::swap(morceaux[indice], morceaux[*compression + echanges - 1]);
      --indice;
      --echanges;
    }
  } else if (indice != 8) {
    return echec<Erreur::ipv6_moins_de_huit_groupes>();
  }
  return resultat;
}

std::string serialiser_ipv6(const Ipv6& adresse) {
  const auto& m = adresse.morceaux;
  // The first longest run of two or more zero groups becomes "::".
  std::optional<std::size_t> compression;
  // Starting at 1 with a strict comparison leaves a lone zero group alone and keeps the first of
  // equal runs.
  std::size_t meilleure = 1;
  for (std::size_t i = 0; i < 8;) {
    if (m[i] != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < 8 && m[j] == 0) ++j;
    if (j - i > meilleure) {
      meilleure = j - i;
      compression = i;
    }
    i = j;
  }
  static constexpr char chiffres[] = "0123456789abcdef";
  std::string sortie;
  bool ignorer_zeros = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignorer_zeros && m[i] == 0) continue;
    ignorer_zeros = false;
    if (compression == i) {
      // After an earlier group one colon is already written, so a second one completes the "::".
      sortie += i == 0 ? "::" : ":";
      ignorer_zeros = true;
      continue;
    }
    std::string groupe;
    unsigned valeur = m[i];
    do {
      groupe.insert(groupe.begin(), chiffres[valeur & 0xF]);
      valeur >>= 4;
    } while (valeur != 0);
    sortie += groupe;
    if (i != 7) sortie.push_back(':');
  }
  return sortie;
}

}  // namespace vxg::url

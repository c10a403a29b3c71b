#include <optional>

#include "url/hote.hpp"
#include "url/pourcent.hpp"

namespace vxg::url {

namespace {

std::unexpected<std::string> refus(const char* raison) {
  return std::unexpected(std::string("adresse IPv6 invalide : ") + raison);
}

bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::expected<Ipv6, std::string> analyser_ipv6(std::string_view entree) {
  Ipv6 resultat;
  auto& morceaux = resultat.morceaux;
  std::size_t indice = 0;
  std::optional<std::size_t> compression;
  std::size_t position = 0;
  const auto car = [&](std::size_t p) -> char { return p < entree.size() ? entree[p] : '\0'; };
  const auto fin = [&] { return position >= entree.size(); };

  if (car(position) == ':') {
    if (car(position + 1) != ':') return refus("« : » isolé en tête");
    position += 2;
    ++indice;
    compression = indice;
  }
  while (!fin()) {
    if (indice == 8) return refus("plus de huit groupes");
    if (car(position) == ':') {
      if (compression) return refus("« :: » en double");
      ++position;
      ++indice;
      compression = indice;
      continue;
    }
    unsigned valeur = 0;
    std::size_t longueur = 0;
    while (longueur < 4 && !fin() && est_hex(static_cast<unsigned char>(car(position)))) {
      valeur = valeur * 16 + static_cast<unsigned>(valeur_hex(static_cast<unsigned char>(car(position))));
      ++position;
      ++longueur;
    }
    if (car(position) == '.' && !fin()) {
      // Embedded IPv4 tail: re-read the group as decimal.
      if (longueur == 0) return refus("groupe IPv4 vide");
      position -= longueur;
      if (indice > 6) return refus("adresse IPv4 intégrée mal placée");
      int vus = 0;
      while (!fin()) {
        std::optional<unsigned> octet;
        if (vus > 0) {
          if (car(position) == '.' && vus < 4) {
            ++position;
          } else {
            return refus("adresse IPv4 intégrée mal formée");
          }
        }
        if (fin() || !est_chiffre(car(position))) return refus("adresse IPv4 intégrée mal formée");
        while (!fin() && est_chiffre(car(position))) {
          const unsigned chiffre = static_cast<unsigned>(car(position) - '0');
          if (!octet) {
            octet = chiffre;
          } else if (*octet == 0) {
            return refus("zéro en tête dans l'adresse IPv4 intégrée");
          } else {
            octet = *octet * 10 + chiffre;
          }
          if (*octet > 255) return refus("octet IPv4 supérieur à 255");
          ++position;
        }
        morceaux[indice] = static_cast<std::uint16_t>(morceaux[indice] * 0x100 + *octet);
        ++vus;
        if (vus == 2 || vus == 4) ++indice;
      }
      if (vus != 4) return refus("adresse IPv4 intégrée incomplète");
      break;
    }
    if (car(position) == ':' && !fin()) {
      ++position;
      if (fin()) return refus("« : » final");
    } else if (!fin()) {
      return refus("caractère inattendu");
    }
    morceaux[indice] = static_cast<std::uint16_t>(valeur);
    ++indice;
  }
  if (compression) {
    std::size_t echanges = indice - *compression;
    indice = 7;
    while (indice != 0 && echanges > 0) {
      std::swap(morceaux[indice], morceaux[*compression + echanges - 1]);
      --indice;
      --echanges;
    }
  } else if (indice != 8) {
    return refus("moins de huit groupes");
  }
  return resultat;
}

std::string serialiser_ipv6(const Ipv6& adresse) {
  const auto& m = adresse.morceaux;
  // The first longest run of two or more zero groups becomes "::".
  std::optional<std::size_t> compression;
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

/*
 * Turns the host text of a URL into one variant of Hote, and back into text. Brackets select IPv6
 * before the scheme kind is looked at; otherwise non-special hosts stay opaque, while special ones
 * are decoded, mapped to ASCII, checked, then read as IPv4 or a domain. Errors from the helpers
 * are passed on unchanged.
 */
#include "url/hote.hpp"

#include "erreurs/erreurs.hpp"
#include "texte/pourcent.hpp"
#include "texte/utf8.hpp"
#include "url/idna.hpp"
#include "url/pourcent.hpp"

namespace vxg::url {

namespace {

bool interdit_dans_hote(char32_t c) {
  switch (c) {
    case 0x00: case 0x09: case 0x0A: case 0x0D: case U' ': case U'#': case U'/': case U':': case U'<':
    case U'>': case U'?': case U'@': case U'[': case U'\\': case U']': case U'^': case U'|':
      return true;
    default:
      return false;
  }
}

bool interdit_dans_domaine(char32_t c) {
  return interdit_dans_hote(c) || c <= 0x1F || c == U'%' || c == 0x7F;
}

std::expected<Hote, std::string> analyser_hote_opaque(std::string_view entree) {
  const auto points = texte::decoder_utf8(entree);
  for (const char32_t c : points) {
    // "%" is accepted here, unlike in a domain, and existing escapes are not decoded: "a%41" stays
    // "a%41".
    if (interdit_dans_hote(c)) return echec<Erreur::hote_caractere_interdit>();
  }
  std::string texte;
  for (const char32_t c : points) ajouter_encode(texte, c, Ensemble::controle_c0);
  return HoteOpaque{std::move(texte)};
}

}  // namespace

std::expected<Hote, std::string> analyser_hote(std::string_view entree, bool non_special) {
  if (!entree.empty() && entree.front() == '[') {
    if (entree.size() < 2 || entree.back() != ']') return echec<Erreur::ipv6_crochet_manquant>();
    auto adresse = analyser_ipv6(entree.substr(1, entree.size() - 2));
    if (!adresse) return std::unexpected(adresse.error());
    return *adresse;
  }
  if (non_special) {
    if (entree.empty()) return HoteVide{};
    return analyser_hote_opaque(entree);
  }
  if (entree.empty()) return echec<Erreur::hote_vide>();
  // Escapes are decoded before the checks, so "a%2Fb" becomes "a/b" and is refused below for its
  // "/". Repair comes second because decoded bytes may be ill-formed UTF-8, and domaine_vers_ascii
  // expects valid input.
  const std::string domaine = texte::reparer_utf8(texte::decoder_pourcent(entree));
  auto ascii = domaine_vers_ascii(domaine);
  if (!ascii) return std::unexpected(ascii.error());
  for (const char c : *ascii) {
    if (interdit_dans_domaine(static_cast<unsigned char>(c)))
      return echec<Erreur::hote_caractere_interdit_domaine>();
  }
  if (ascii->empty()) return echec<Erreur::hote_vide>();
  // Once the name ends in a number, a failed IPv4 parse is final: it never falls back to a domain.
  if (finit_par_un_nombre(*ascii)) {
    auto adresse = analyser_ipv4(*ascii);
    if (!adresse) return std::unexpected(adresse.error());
    return *adresse;
  }
  return Domaine{std::move(*ascii)};
}

std::string serialiser_hote(const Hote& hote) {
  if (const auto* d = std::get_if<Domaine>(&hote)) return d->ascii;
  if (const auto* a = std::get_if<Ipv4>(&hote)) return serialiser_ipv4(*a);
  if (const auto* a = std::get_if<Ipv6>(&hote)) return "[" + serialiser_ipv6(*a) + "]";
  if (const auto* o = std::get_if<HoteOpaque>(&hote)) return o->texte;
  // HoteVide is written as an empty string.
  return {};
}

}  // namespace vxg::url

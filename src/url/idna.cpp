#include "url/idna.hpp"

#include <idn2.h>

#include <memory>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "texte/utf8.hpp"
#include "url/punycode.hpp"

namespace vxg::url {

namespace {

// Non-transitional UTS #46 mapping without STD3 rules, as web browsers resolve names.
constexpr int options_idn2 = IDN2_NONTRANSITIONAL;

bool est_ascii(std::u32string_view texte) {
  for (const char32_t c : texte)
    if (c >= 0x80) return false;
  return true;
}

char minuscule(char32_t c) {
  return static_cast<char>(c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c);
}

// Full stop and the three code points that UTS #46 maps to it.
bool est_separateur(char32_t c) { return c == U'.' || c == 0x3002 || c == 0xFF0E || c == 0xFF61; }

std::expected<std::string, std::string> etiquette_par_idn2(const std::string& etiquette) {
  char* sortie = nullptr;
  const int code = idn2_to_ascii_8z(etiquette.c_str(), &sortie, options_idn2);
  const std::unique_ptr<char, decltype(&idn2_free)> garde(sortie, &idn2_free);
  if (code != IDN2_OK) return echec<Erreur::idna_refus_libidn2>(idn2_strerror_name(code));
  return std::string(sortie);
}

// An A-label met next to Unicode labels must be real Punycode of a valid, already mapped
// label: decoding then encoding again has to give it back unchanged.
std::expected<void, std::string> verifier_alabel(const std::string& etiquette) {
  const auto decodee = decoder_punycode(std::string_view(etiquette).substr(4));
  if (!decodee) return echec<Erreur::idna_punycode_invalide>();
  if (decodee->empty() || est_ascii(*decodee)) return echec<Erreur::idna_punycode_ascii>();
  const auto recodee = etiquette_par_idn2(texte::encoder_utf8(*decodee));
  if (!recodee) return std::unexpected(recodee.error());
  if (*recodee != etiquette) return echec<Erreur::idna_punycode_non_canonique>();
  return {};
}

std::expected<std::string, std::string> etiquette_vers_ascii(std::u32string_view etiquette) {
  if (est_ascii(etiquette)) {
    std::string ascii;
    for (const char32_t c : etiquette) ascii.push_back(minuscule(c));
    if (ascii.starts_with("xn--")) {
      if (auto verification = verifier_alabel(ascii); !verification) return std::unexpected(verification.error());
    }
    return ascii;
  }
  return etiquette_par_idn2(texte::encoder_utf8(etiquette));
}

}  // namespace

std::expected<std::string, std::string> domaine_vers_ascii(std::string_view domaine) {
  bool tout_ascii = true;
  for (const char c : domaine) {
    if (static_cast<unsigned char>(c) >= 0x80) tout_ascii = false;
  }
  // An all-ASCII name only needs lower-casing: the URL layer rejects what UTS #46 would refuse
  // there, and A-labels written alone are taken as they stand.
  if (tout_ascii) {
    std::string resultat;
    for (const char c : domaine) resultat.push_back(minuscule(static_cast<unsigned char>(c)));
    return resultat;
  }
  const auto points = texte::decoder_utf8(domaine);
  // libidn2 reads NUL-terminated strings; a NUL would make the URL layer refuse the host anyway.
  for (const char32_t c : points) {
    if (c == 0) return echec<Erreur::idna_caractere_nul>();
  }
  // Labels go to libidn2 one at a time so that its DNS length and hyphen rules, which web
  // addresses do not apply, never see the ASCII labels.
  std::string resultat;
  std::size_t debut = 0;
  for (std::size_t i = 0; i <= points.size(); ++i) {
    if (i < points.size() && !est_separateur(points[i])) continue;
    const auto etiquette = std::u32string_view(points).substr(debut, i - debut);
    if (!etiquette.empty()) {
      auto ascii = etiquette_vers_ascii(etiquette);
      if (!ascii) return std::unexpected(ascii.error());
      resultat += *ascii;
    }
    if (i < points.size()) resultat.push_back('.');
    debut = i + 1;
  }
  return resultat;
}

}  // namespace vxg::url

/*
 * Turns dotted IPv4 text into one 32-bit number and back. Parsing splits the text at its dots,
 * reads each part in its own base, then lets the last part fill the low bytes that the earlier
 * parts leave free. The test for a domain ending in a number uses the same splitting and number
 * reading, but builds no address.
 */
#include <optional>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "url/hote.hpp"

namespace vxg::url {

namespace {

// Values past this are invalid whatever their position; capping avoids overflow on long digit runs.
constexpr std::uint64_t plafond = std::uint64_t{1} << 40;

// Returns at least one part, so back() is valid on the result: "" gives one empty part and "1."
// gives "1" and "". The views point into the caller's text.
std::vector<std::string_view> decouper_points(std::string_view texte) {
  std::vector<std::string_view> parties;
  std::size_t debut = 0;
  while (true) {
    const auto point = texte.find('.', debut);
    if (point == std::string_view::npos) {
      parties.push_back(texte.substr(debut));
      return parties;
    }
    parties.push_back(texte.substr(debut, point - debut));
    debut = point + 1;
  }
}

// One IPv4 part: decimal, octal with a leading 0, or hexadecimal with 0x.
std::optional<std::uint64_t> analyser_nombre(std::string_view partie) {
  if (partie.empty()) return std::nullopt;
  unsigned base = 10;
  if (partie.size() >= 2 && partie[0] == '0' && (partie[1] == 'x' || partie[1] == 'X')) {
    // "0x" alone leaves no digits and reads as 0.
    partie.remove_prefix(2);
    base = 16;
  } else if (partie.size() >= 2 && partie[0] == '0') {
    partie.remove_prefix(1);
    base = 8;
  }
  std::uint64_t valeur = 0;
  for (const char c : partie) {
    unsigned chiffre = 0;
    if (c >= '0' && c <= '9') {
      chiffre = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      chiffre = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      chiffre = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    if (chiffre >= base) return std::nullopt;
    valeur = valeur * base + chiffre;
    // Capping inside the loop keeps the next multiplication within 64 bits.
    if (valeur > plafond) valeur = plafond;
  }
  return valeur;
}

}  // namespace

bool finit_par_un_nombre(std::string_view domaine) {
  auto parties = decouper_points(domaine);
  if (parties.back().empty()) {
    if (parties.size() == 1) return false;
    parties.pop_back();
  }
  const auto derniere = parties.back();
  // Digits alone count as a number even when analyser_nombre refuses them, as with "09", where 9
  // is no octal digit.
  if (!derniere.empty() && derniere.find_first_not_of("0123456789") == std::string_view::npos) return true;
  return analyser_nombre(derniere).has_value();
}

std::expected<Ipv4, std::string> analyser_ipv4(std::string_view entree) {
  auto parties = decouper_points(entree);
  // One trailing dot is dropped, so "1.2.3.4." passes while "1.2.3.4.." still has five parts.
  if (parties.back().empty() && parties.size() > 1) parties.pop_back();
  if (parties.size() > 4) return echec<Erreur::ipv4_plus_de_quatre_parties>();
  std::vector<std::uint64_t> nombres;
  for (const auto partie : parties) {
    const auto nombre = analyser_nombre(partie);
    if (!nombre) return echec<Erreur::ipv4_partie_non_numerique>();
    nombres.push_back(*nombre);
  }
  for (std::size_t i = 0; i + 1 < nombres.size(); ++i) {
    if (nombres[i] > 255) return echec<Erreur::ipv4_partie_trop_grande>();
  }
  // With three parts the last may span two bytes: the limit is 1 << 16, so "1.2.3" becomes
  // 1.2.0.3.
  const std::uint64_t limite = std::uint64_t{1} << (8 * (5 - nombres.size()));
  if (nombres.back() >= limite) return echec<Erreur::ipv4_hors_limites>();
  std::uint64_t adresse = nombres.back();
  for (std::size_t i = 0; i + 1 < nombres.size(); ++i) adresse += nombres[i] << (8 * (3 - i));
  return Ipv4{static_cast<std::uint32_t>(adresse)};
}

std::string serialiser_ipv4(const Ipv4& adresse) {
  std::string sortie;
  for (int decalage = 24; decalage >= 0; decalage -= 8) {
    sortie += std::to_string((adresse.adresse >> decalage) & 0xFF);
    if (decalage != 0) sortie.push_back('.');
  }
  return sortie;
}

}  // namespace vxg::url

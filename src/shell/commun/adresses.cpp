/*
 * Decides whether an address loads in the web view, goes to the system's opener or is refused.
 * decider_navigation judges the address as rewritten by the URL parser: it compares origins first,
 * then tries adresse_ouvrable for what the user started. adresse_ouvrable runs the same text check
 * before and after rewriting, so both spellings must pass.
 */
#include "shell/commun/adresses.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "erreurs/erreurs.hpp"
#include "texte/casse.hpp"
#include "url/url.hpp"

namespace vxg::shell {
namespace {

// The scheme without its ':', in lower case; nothing unless it starts with a letter and holds only
// letters, digits, '+', '-' and '.'.
std::optional<std::string> schema(std::string_view url) {
  auto deux_points = url.find(':');
  if (deux_points == std::string_view::npos || deux_points == 0) return std::nullopt;
  auto s = url.substr(0, deux_points);
  if (!std::isalpha(static_cast<unsigned char>(s[0]))) return std::nullopt;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  return texte::minuscules_ascii(s);
}

}  // namespace

std::optional<std::string> origine(std::string_view url) {
  auto s = schema(url);
  if (!s) return std::nullopt;
  // Lower-casing ASCII keeps the length, so the size of `s` also fits the original text; the 1 is
  // the ':'.
  auto reste = url.substr(s->size() + 1);
  if (!reste.starts_with("//")) return std::nullopt;
  reste.remove_prefix(2);
  auto autorite = reste.substr(0, reste.find_first_of("/?#"));
  if (auto arobase = autorite.rfind('@'); arobase != std::string_view::npos) autorite.remove_prefix(arobase + 1);
  if (autorite.empty()) return std::nullopt;
  std::string_view hote = autorite, port;
  // The port follows the last ':' unless that ':' is inside an IPv6 literal.
  if (auto dp = autorite.rfind(':'); dp != std::string_view::npos && autorite.find(']', dp) == std::string_view::npos) {
    // "[::1]:8080" splits into "[::1]" and "8080"; in "[::1]" alone a ']' follows the last ':', so
    // there is no port.
    hote = autorite.substr(0, dp);
    port = autorite.substr(dp + 1);
  }
  if (hote.empty()) return std::nullopt;
  if ((*s == "https" && port == "443") || (*s == "http" && port == "80")) port = {};
  std::string r = *s + "://" + texte::minuscules_ascii(hote);
  if (!port.empty()) r += ":" + std::string(port);
  return r;
}

std::optional<std::string> reserialiser(std::string_view url) {
  auto analyse = url::analyser(url);
  if (!analyse) return std::nullopt;
  return analyse->href();
}

namespace {

std::expected<void, std::string> verifier_texte_ouvrable(std::string_view url) {
  static constexpr std::array<std::string_view, 4> permis{"http", "https", "mailto", "tel"};
  auto refus = [] { return echec<Erreur::adresse_non_ouvrable>(); };
  // Refuses spaces, control characters and DEL anywhere in the text; bytes from 0x80 up pass.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return refus();
  auto s = schema(url);
  if (!s || std::find(permis.begin(), permis.end(), *s) == permis.end()) return refus();
  if ((*s == "http" || *s == "https") && !origine(url)) return refus();
  // A scheme with nothing behind it, such as "mailto:", is refused.
  if (url.size() == s->size() + 1) return refus();
  return {};
}

}  // namespace

std::expected<std::string, std::string> adresse_ouvrable(std::string_view url) {
  if (auto ok = verifier_texte_ouvrable(url); !ok) return std::unexpected(ok.error());
  auto ecrite = reserialiser(url);
  if (!ecrite) return echec<Erreur::adresse_illisible>();
  if (auto ok = verifier_texte_ouvrable(*ecrite); !ok) return std::unexpected(ok.error());
  return *ecrite;
}

std::expected<void, std::string> verifier_adresse_ouvrable(std::string_view url) {
  auto adresse = adresse_ouvrable(url);
  if (!adresse) return std::unexpected(adresse.error());
  return {};
}

Navigation decider_navigation(const DemandeNavigation& demande, std::string_view origine_service) {
  auto adresse = reserialiser(demande.url);
  if (!adresse) return Navigation::refuser;
  auto o = origine(*adresse);
  auto service = origine(origine_service);
  const bool application = o && *o == origine_application;
  // Both origins must exist before they are compared; otherwise two missing ones would count as
  // equal.
  const bool cadre_du_service = !demande.cadre_principal && !demande.clic_lien && o && service && *o == *service;
  // A new window never loads in the web view, even for the application's own origin.
  if (!demande.nouvelle_fenetre && (application || cadre_du_service)) return Navigation::autoriser;
  // An application address asked for in a new window ends up refused, since its scheme is not one
  // the opener accepts.
  if (demande.geste && (demande.clic_lien || demande.nouvelle_fenetre) && adresse_ouvrable(*adresse))
    return Navigation::ouvrir_dehors;
  return Navigation::refuser;
}

}  // namespace vxg::shell

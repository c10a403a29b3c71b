/*
 * Finds the name a server gave to a download and compares it with the signed one. The response
 * header is tried first, then the final address, and each source yields nothing when it has no
 * usable name. A missing name is therefore no error: the comparison simply passes.
 */
#include "telechargement/nom_servi.hpp"

#include <string_view>
#include <variant>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "telechargement/texte.hpp"
#include "texte/casse.hpp"
#include "url/url.hpp"

namespace vxg {
namespace {

bool ascii_visible(std::string_view v) {
  // Bytes above 0x7F are refused whether char is signed or not: they are either negative, hence
  // below 0x20, or above 0x7E.
  for (char c : v)
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return false;
  return true;
}

std::optional<std::string> depuis_entete(std::string_view valeur) {
  if (!ascii_visible(valeur)) return std::nullopt;
  // The search is case-sensitive and does not match "filename*=". For `attachment;
  // filename="jeu.zip"; size=3` the result is jeu.zip.
  auto debut = valeur.find("filename=");
  if (debut == std::string_view::npos) return std::nullopt;
  auto nom = valeur.substr(debut + 9);
  nom = telechargement::sans_blancs(nom.substr(0, nom.find(';')));
  while (!nom.empty() && nom.front() == '"') nom.remove_prefix(1);
  while (!nom.empty() && nom.back() == '"') nom.remove_suffix(1);
  if (nom.empty()) return std::nullopt;
  return std::string(nom);
}

std::optional<std::string> depuis_adresse(const std::string& adresse) {
  auto lue = url::analyser(adresse);
  if (!lue) return std::nullopt;
  // A path that is not a list of segments has no last segment to offer, and back() needs a
  // non-empty list.
  const auto* segments = std::get_if<std::vector<std::string>>(&lue->chemin);
  if (segments == nullptr || segments->empty()) return std::nullopt;
  const std::string& dernier = segments->back();
  if (dernier.find('.') == std::string::npos || dernier.ends_with(".php")) return std::nullopt;
  return dernier;
}

}  // namespace

std::optional<std::string> nom_servi(const std::optional<std::string>& content_disposition, const std::string& url_finale) {
  if (content_disposition)
    if (auto nom = depuis_entete(*content_disposition)) return nom;
  return depuis_adresse(url_finale);
}

std::expected<void, std::string> verifier_nom(const std::optional<std::string>& signe,
                                              const std::optional<std::string>& servi) {
  // An unknown name on either side lets the archive through; "Jeu.zip" and "jeu.ZIP" count as
  // equal.
  if (!signe || signe->empty() || !servi || texte::egal_sans_casse_ascii(*signe, *servi)) return {};
  return echec<Erreur::nom_refuse>(*signe, *servi);
}

}  // namespace vxg

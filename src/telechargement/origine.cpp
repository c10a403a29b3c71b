/*
 * Accepts a download address only when it matches the service's origin, and derives the
 * signature's address from an accepted one. Both work on parsed URLs, not on raw text.
 */
#include "telechargement/origine.hpp"

#include "erreurs/erreurs.hpp"
#include "telechargement/texte.hpp"
#include "url/formulaire.hpp"

namespace vxg {

std::expected<url::Url, std::string> verifier_origine(std::string_view adresse, std::string_view origine_service) {
  auto origine = url::analyser(origine_service);
  auto lue = url::analyser(telechargement::sans_blancs(adresse));
  // The host must be present, because two absent hosts would compare equal. The scheme is compared
  // with "https" itself, not with the service's.
  if (!origine || !lue || lue->schema != "https" || !lue->hote || lue->hote != origine->hote ||
      lue->numero_port != origine->numero_port || !lue->nom_utilisateur.empty() || !lue->mot_de_passe.empty())
    return echec<Erreur::telechargement_refuse>(origine_service);
  return *lue;
}

// Works on a copy: "?a=1" becomes "?a=1&sig=1", a bare "?" becomes "?sig=1", and "/jeu.zip"
// becomes "/jeu.zip.sig".
url::Url url_signature(const url::Url& archive) {
  url::Url signature = archive;
  const std::string paire = url::serialiser_formulaire({{"sig", "1"}});
  if (signature.requete) {
    if (!signature.requete->empty()) *signature.requete += "&";
    *signature.requete += paire;
  } else if (auto* segments = std::get_if<std::vector<std::string>>(&signature.chemin)) {
    // back() needs an element, so an empty path gets one first and ends as ".sig".
    if (segments->empty()) segments->emplace_back();
    segments->back() += ".sig";
  } else {
    std::get<std::string>(signature.chemin) += ".sig";
  }
  return signature;
}

}  // namespace vxg

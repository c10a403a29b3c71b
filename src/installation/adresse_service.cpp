/*
 * Maps the service's status and JSON body to an address or one error text, testing the refusals
 * before looking at the body.
 */
#include "installation/adresse_service.hpp"

#include "erreurs/erreurs.hpp"

namespace vxg {

std::expected<std::string, std::string> adresse_telechargement(const ReponseService& reponse, bool session_sur_401) {
  if (reponse.status == 401 && session_sur_401) return echec<Erreur::session>();
  if (reponse.status == 403) return echec<Erreur::non_possede>();
  // A 200 without an object, or without a string url, falls through to the server error.
  if (reponse.status == 200 && reponse.corps.is_object()) {
    auto url = reponse.corps.find("url");
    if (url != reponse.corps.end() && url->is_string()) return url->get<std::string>();
  }
  return std::unexpected(texte_de<Erreur::serveur>());
}

}  // namespace vxg

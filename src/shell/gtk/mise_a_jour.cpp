#include "shell/commun/messages.hpp"
#include "shell/gtk/composants.hpp"

namespace vxg::shell {

void verifier_mise_a_jour(Coquille&, PtrReponse reponse) {
  reponse->envoyer(reponse_erreur("mise à jour : pas encore disponible"));
}

void installer_mise_a_jour(Coquille&, std::int64_t, PtrReponse reponse) {
  reponse->envoyer(reponse_erreur("mise à jour : pas encore disponible"));
}

}  // namespace vxg::shell

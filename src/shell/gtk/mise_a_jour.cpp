// The updater component: the manifest and the download run on the pool, the page hears the
// outcome and the progress on the main thread.
#include "shell/commun/messages.hpp"
#include "shell/mise_a_jour/mise_a_jour.hpp"
#include "shell/mise_a_jour/suivi.hpp"
#include "shell/gtk/composants.hpp"
#include "shell/gtk/fil_principal.hpp"

namespace vxg::shell {
namespace {

// Called from the pool during a download. The script text is built on the calling thread and
// carried by value; the view is looked up only on the main thread, as the window may have closed
// in between.
void progres_vers_page(std::int64_t id, std::uint64_t recu, std::optional<std::uint64_t> total) {
  sur_fil_principal([script = appel_progres(id, recu, total)] {
    if (auto* c = coquille_active(); c != nullptr && c->vue != nullptr)
      webkit_web_view_evaluate_javascript(c->vue, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace

void verifier_mise_a_jour(Coquille& c, PtrReponse reponse) {
  // The task takes the client and the configuration with it, not the shell, which belongs to the
  // main thread.
  auto client = c.programme->partage().client;
  c.programme->planificateur()([client, config = c.programme->app().config, reponse] {
    auto trouvee = chercher_mise_a_jour(*client, config);
    sur_fil_principal([trouvee = std::move(trouvee), reponse] {
      // A failed check answers before retenir, so it leaves suivi as it was.
      if (!trouvee) return reponse->envoyer(reponse_erreur(trouvee.error()));
      if (auto* c = coquille_active()) c->suivi.retenir(*trouvee);
      reponse->envoyer(reponse_valeur(offre_pour_page(*trouvee)));
    });
  });
}

void installer_mise_a_jour(Coquille& c, std::int64_t id, PtrReponse reponse) {
  // The flag matters: *c.executable is read below with no other check, so commencer has to refuse
  // when it is false.
  auto offre = c.suivi.commencer(c.executable.has_value());
  if (!offre) return reponse->envoyer(reponse_erreur(offre.error()));
  auto client = c.programme->partage().client;
  c.programme->planificateur()([client, config = c.programme->app().config, offre = *offre,
                                executable = *c.executable, id, reponse] {
    // Not a recursion: these five arguments pick the updater's own overload, which runs on the
    // pool thread.
    auto resultat = installer_mise_a_jour(*client, config, offre, executable,
                                          espacer_progres([id](std::uint64_t recu, std::optional<std::uint64_t> total) {
                                            progres_vers_page(id, recu, total);
                                          }));
    sur_fil_principal([resultat = std::move(resultat), reponse] {
      // Pairs with commencer on success and failure alike, and comes before the answer.
      if (auto* c = coquille_active()) c->suivi.terminer(resultat.has_value());
      reponse->envoyer(resultat ? reponse_valeur(nullptr) : reponse_erreur(resultat.error()));
    });
  });
}

}  // namespace vxg::shell

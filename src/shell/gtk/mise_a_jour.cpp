// The updater component: the manifest and the download run on the pool, the page hears the
// outcome and the progress on the main thread.
#include <chrono>

#include "erreurs/erreurs.hpp"
#include "shell/commun/messages.hpp"
#include "shell/commun/mise_a_jour.hpp"
#include "shell/gtk/composants.hpp"
#include "shell/gtk/fil_principal.hpp"

namespace vxg::shell {
namespace {

using nlohmann::json;

// Progress reaches the page at most this often (and once at the end): a fast download would
// otherwise queue one script per network chunk.
constexpr auto intervalle_progres = std::chrono::milliseconds(100);

// The script is built on the calling thread; the shell is looked up only when the task runs, so
// progress arriving after the window has gone is dropped.
void progres_vers_page(std::int64_t id, std::uint64_t recu, std::optional<std::uint64_t> total) {
  sur_fil_principal([script = appel_progres(id, recu, total)] {
    if (auto* c = coquille_active(); c != nullptr && c->vue != nullptr)
      webkit_web_view_evaluate_javascript(c->vue, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace

// Client and configuration are copied before the hop, so the pool task never touches `c`; the
// shared state is changed only in the second hop, on the main thread.
void verifier_mise_a_jour(Coquille& c, PtrReponse reponse) {
  auto client = c.programme->partage().client;
  c.programme->planificateur()([client, config = c.programme->app().config, reponse] {
    auto trouvee = chercher_mise_a_jour(*client, config);
    sur_fil_principal([trouvee = std::move(trouvee), reponse] {
      if (!trouvee) return reponse->envoyer(reponse_erreur(trouvee.error()));
      // Stored before the answer, so an install request made in response finds it. An empty result
      // is stored too and withdraws an earlier offer. During an installation the offer is left
      // alone.
      if (auto* c = coquille_active(); c != nullptr && !c->installation_en_cours) c->offre = *trouvee;
      if (!*trouvee) return reponse->envoyer(reponse_valeur(nullptr));
      const auto& o = **trouvee;
      reponse->envoyer(reponse_valeur(json{{"version", o.version}, {"notes", o.notes}, {"date", o.date}}));
    });
  });
}

// Refusals are answered at once, in this order: already installing, nothing offered, program path
// unknown.
void installer_mise_a_jour(Coquille& c, std::int64_t id, PtrReponse reponse) {
  if (c.installation_en_cours) return reponse->envoyer(reponse_erreur(texte_de<Erreur::maj_en_cours>()));
  if (!c.offre) return reponse->envoyer(reponse_erreur(texte_de<Erreur::maj_absente>()));
  if (!c.executable) return reponse->envoyer(reponse_erreur(texte_de<Erreur::maj_sans_programme>()));
  // Set on the main thread before the task is queued, so a second request is refused even if the
  // pool has not started the first.
  c.installation_en_cours = true;
  auto client = c.programme->partage().client;
  c.programme->planificateur()([client, config = c.programme->app().config, offre = *c.offre,
                                executable = *c.executable, id, reponse] {
    auto dernier = std::chrono::steady_clock::time_point{};
    // This is the overload that does the work, on the pool, with its own copies of the offer and
    // path.
    auto resultat = installer_mise_a_jour(*client, config, offre, executable,
                                          [&](std::uint64_t recu, std::optional<std::uint64_t> total) {
                                            auto maintenant = std::chrono::steady_clock::now();
                                            // With reports at 0, 40 and 100 ms, the one at 40 is
                                            // dropped and the one at 100 passes. A report where
                                            // `recu` equals a known total passes whatever the
                                            // delay; without a total only the interval decides.
                                            if (maintenant - dernier < intervalle_progres && (!total || recu != *total))
                                              return;
                                            dernier = maintenant;
                                            progres_vers_page(id, recu, total);
                                          });
    sur_fil_principal([resultat = std::move(resultat), reponse] {
      // State is updated before the answer, so the page can ask again as soon as it hears of a
      // failure. The offer is dropped only on success, which lets a failed installation be retried
      // without a new check.
      if (auto* c = coquille_active()) {
        c->installation_en_cours = false;
        if (resultat) c->offre.reset();
      }
      reponse->envoyer(resultat ? reponse_valeur(nullptr) : reponse_erreur(resultat.error()));
    });
  });
}

}  // namespace vxg::shell

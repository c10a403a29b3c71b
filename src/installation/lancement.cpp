#include "catalogue/catalogue.hpp"
#include "erreurs/erreurs.hpp"
#include "etat/dossiers.hpp"
#include "etat/jeux_lances.hpp"
#include "installation/commandes_installation.hpp"
#include "installation/trouver_exe.hpp"

namespace vxg {

std::expected<void, std::string> lancer_jeu(const Application& app, Etat& etat, Partage&, const std::string& slug) {
  if (auto jeu = jeu_par_slug(slug); !jeu) return std::unexpected(jeu.error());
  auto jeux = dossier_jeux(app);
  if (!jeux) return std::unexpected(jeux.error());
  const auto dossier_jeu = *jeux / slug;
  auto exe = trouver_exe(dossier_jeu);
  if (!exe) return echec<Erreur::non_installe>();
  // The game's relative paths resolve against its own folder.
  const auto dossier = exe->has_parent_path() ? exe->parent_path() : dossier_jeu;
  auto lance = app.plateforme.demarrer(*exe, dossier);
  if (!lance) return echec<Erreur::lancement>(lance.error());
  // Followed so that downloads can be slowed while it runs (limite_pendant_jeu.hpp).
  retenir_jeu(etat, std::move(*lance));
  return {};
}

}  // namespace vxg

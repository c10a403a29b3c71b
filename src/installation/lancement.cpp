#include "catalogue/catalogue.hpp"
#include "etat/dossiers.hpp"
#include "installation/commandes_installation.hpp"
#include "installation/trouver_exe.hpp"

namespace vxg {

std::expected<void, std::string> lancer_jeu(const Application& app, Etat&, Partage&, const std::string& slug) {
  if (auto jeu = jeu_par_slug(slug); !jeu) return std::unexpected(jeu.error());
  auto jeux = dossier_jeux(app);
  if (!jeux) return std::unexpected(jeux.error());
  const auto dossier_jeu = *jeux / slug;
  auto exe = trouver_exe(dossier_jeu);
  if (!exe) return std::unexpected(std::string("non_installe"));
  // The game's relative paths resolve against its own folder.
  const auto dossier = exe->has_parent_path() ? exe->parent_path() : dossier_jeu;
  if (auto lance = app.plateforme.demarrer(*exe, dossier); !lance)
    return std::unexpected("Lancement impossible : " + lance.error());
  return {};
}

}  // namespace vxg

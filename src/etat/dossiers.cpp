#include "etat/dossiers.hpp"

#include <system_error>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"

namespace vxg {

std::expected<std::filesystem::path, std::string> dossier_donnees(const Application& app) {
  auto base = app.plateforme.dossier_applications_locales();
  if (!base) return std::unexpected(base.error());
  auto dossier = *base / identifiant_application;
  std::error_code ec;
  std::filesystem::create_directories(*base, ec);
  if (ec) return echec<Erreur::systeme>(texte_erreur(ec));
  // The session token lives here: a folder this call makes is for this user's eyes only. One that
  // exists is left as its owner set it.
  if (std::filesystem::create_directory(dossier, ec))
    std::filesystem::permissions(dossier, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
  if (ec) return echec<Erreur::systeme>(texte_erreur(ec));
  return dossier;
}

std::expected<std::filesystem::path, std::string> dossier_jeux(const Application& app) {
  auto donnees = dossier_donnees(app);
  if (!donnees) return std::unexpected(donnees.error());
  return *donnees / "jeux";
}

std::filesystem::path dossier_packs(const Application& app) {
  return app.plateforme.dossier_profil() / "Documents" / "Vexora Games - Packs";
}

}  // namespace vxg

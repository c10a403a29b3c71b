/*
 * Installs and removes games and lists those present, keeping the registry of slug and version in
 * step with the folders on disk. Installing and uninstalling both touch the disk first and the
 * registry last, so an earlier failure leaves the registry as it was. The listing needs both to
 * agree: a registered game is reported only when an executable is found in its folder.
 */
#include "installation/commandes_installation.hpp"

#include <system_error>

#include "catalogue/catalogue.hpp"
#include "erreurs/erreurs.hpp"
#include "etat/dossiers.hpp"
#include "etat/installes.hpp"
#include "etat/session.hpp"
#include "installation/adresse_service.hpp"
#include "installation/trouver_exe.hpp"
#include "service/appel_service.hpp"
#include "telechargement/extraction.hpp"
#include "telechargement/progres.hpp"
#include "telechargement/telechargement.hpp"

namespace fs = std::filesystem;

namespace vxg {

std::expected<void, std::string> installer_jeu(const Application& app, Etat& etat, Partage& p, const std::string& slug,
                                               const std::string& version) {
  // The slug is checked against the catalogue before it goes to the service or becomes part of a
  // path.
  if (auto jeu = jeu_par_slug(slug); !jeu) return std::unexpected(jeu.error());
  auto token = lire_session(app, etat);
  if (!token) return echec<Erreur::session>();
  auto reponse = appel_service(*p.client, app.config, "game-url.php", {{"token", *token}, {"game_id", slug}});
  if (!reponse) return std::unexpected(reponse.error());
  auto url = adresse_telechargement(*reponse, true);
  if (!url) return std::unexpected(url.error());

  auto donnees = dossier_donnees(app);
  if (!donnees) return std::unexpected(donnees.error());
  auto jeux = dossier_jeux(app);
  if (!jeux) return std::unexpected(jeux.error());
  auto installe = installer_archive(*p.client, app.config, *url, *donnees / "_telechargements", *jeux / slug,
                                    [&](std::uint64_t recu, std::optional<std::uint64_t> total) {
                                      emettre_progres(app, slug, recu, total);
                                    });
  // The version is recorded only after the archive step succeeded; a failed update keeps the
  // version noted before.
  if (!installe) return installe;
  return modifier_installes(app, [&](Installes& installes) { installes[slug] = version; });
}

std::expected<void, std::string> desinstaller_jeu(const Application& app, const std::string& slug) {
  if (auto jeu = jeu_par_slug(slug); !jeu) return std::unexpected(jeu.error());
  auto jeux = dossier_jeux(app);
  if (!jeux) return std::unexpected(jeux.error());
  const fs::path dossier = *jeux / slug;
  // Moved aside in one step before the deletion: stopped at any moment, the game is whole or gone,
  // never half deleted and still listed. What a stop leaves aside goes at the next uninstall.
  const fs::path a_supprimer = dossier_voisin(dossier, ".suppression");
  std::error_code ec;
  // Renaming onto a folder that is not empty fails, so leftovers have to go first.
  fs::remove_all(a_supprimer, ec);
  // A folder that is already gone is no error: the registry entry is still erased below.
  if (fs::exists(dossier, ec)) {
    fs::rename(dossier, a_supprimer, ec);
    // A refused rename has moved nothing, so the folder and its registry entry both stay.
    if (ec) return echec<Erreur::fermer_avant_desinstaller>();
    fs::remove_all(a_supprimer, ec);
    if (ec) {
      // What could not be deleted goes back in place, and the registry keeps the game.
      std::error_code ignore;
      fs::rename(a_supprimer, dossier, ignore);
      return echec<Erreur::fermer_avant_desinstaller>();
    }
  }
  return modifier_installes(app, [&](Installes& installes) { installes.erase(slug); });
}

std::expected<nlohmann::json, std::string> jeux_installes(const Application& app) {
  nlohmann::json resultat = nlohmann::json::object();
  auto jeux = dossier_jeux(app);
  // Without a games folder the answer is an empty object, not an error.
  if (!jeux) return resultat;
  // An entry whose folder has no executable is left out of the answer but stays in the registry.
  for (const auto& [slug, version] : lire_installes(app))
    if (trouver_exe(*jeux / slug)) resultat[slug] = version;
  return resultat;
}

}  // namespace vxg

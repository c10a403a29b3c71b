/*
 * Installs a game's pack, tells whether it is present and opens the folder of a game or a pack.
 * The install takes the same path as a game's (catalogue, session, service, archive) but writes no
 * registry entry: a pack counts as present when its folder exists under dossier_packs.
 */
#include <system_error>

#include "catalogue/catalogue.hpp"
#include "erreurs/erreurs.hpp"
#include "etat/dossiers.hpp"
#include "etat/session.hpp"
#include "plateforme/fichiers.hpp"
#include "installation/adresse_service.hpp"
#include "installation/commandes_installation.hpp"
#include "service/appel_service.hpp"
#include "telechargement/progres.hpp"
#include "telechargement/telechargement.hpp"

namespace fs = std::filesystem;

namespace vxg {

std::expected<std::string, std::string> installer_pack(const Application& app, Etat& etat, Partage& p,
                                                       const std::string& slug) {
  if (auto jeu = jeu_par_slug(slug); !jeu) return std::unexpected(jeu.error());
  auto token = lire_session(app, etat);
  if (!token) return echec<Erreur::session>();
  auto reponse = appel_service(*p.client, app.config, "games/pack.php", {{"token", *token}, {"jeu", slug}});
  if (!reponse) return std::unexpected(reponse.error());
  // With false, a 401 here is reported as a server error and not as a lost session.
  auto url = adresse_telechargement(*reponse, false);
  if (!url) return std::unexpected(url.error());

  auto donnees = dossier_donnees(app);
  if (!donnees) return std::unexpected(donnees.error());
  const fs::path dossier = dossier_packs(app) / slug;
  // The prefix keeps a pack's progress apart from that of its game: slug "abc" reports as
  // "pack:abc".
  const std::string etiquette = "pack:" + slug;
  auto installe = installer_archive(*p.client, app.config, *url, *donnees / "_telechargements", dossier,
                                    [&](std::uint64_t recu, std::optional<std::uint64_t> total) {
                                      emettre_progres(app, etiquette, recu, total);
                                    });
  if (!installe) return std::unexpected(installe.error());
  std::error_code ec;
  if (fs::exists(dossier, ec)) (void)app.plateforme.ouvrir_dossier(dossier);  // a courtesy: its failure changes nothing
  return texte_chemin(dossier);
}

std::expected<bool, std::string> pack_present(const Application& app, const std::string& slug) {
  // An unknown slug is a plain "no" here, where the other commands return the catalogue's error.
  if (!jeu_par_slug(slug)) return false;
  std::error_code ec;
  // This overload of exists returns false when the check itself fails, so an unreadable location
  // counts as absent.
  return fs::exists(dossier_packs(app) / slug, ec);
}

std::expected<void, std::string> ouvrir_dossier(const Application& app, const std::string& quoi,
                                                const std::string& slug) {
  if (auto jeu = jeu_par_slug(slug); !jeu) return std::unexpected(jeu.error());
  fs::path dossier;
  if (quoi == "pack") {
    dossier = dossier_packs(app) / slug;
  } else {
    auto jeux = dossier_jeux(app);
    if (!jeux) return std::unexpected(jeux.error());
    dossier = *jeux / slug;
  }
  std::error_code ec;
  // Tested before the platform is asked to open it, so that a missing folder gets its own error.
  if (!fs::exists(dossier, ec)) return echec<Erreur::absent>();
  return app.plateforme.ouvrir_dossier(dossier);
}

}  // namespace vxg

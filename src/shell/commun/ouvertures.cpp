#include "shell/commun/ouvertures.hpp"

#include <filesystem>
#include <system_error>

#include "erreurs/erreurs.hpp"
#include "shell/commun/adresses.hpp"

namespace vxg::shell {

std::expected<void, std::string> ouvrir_url(Plateforme& plateforme, const std::string& url) {
  // The system gets the text that was checked: the address as the URL parser writes it.
  auto adresse = adresse_ouvrable(url);
  if (!adresse) return std::unexpected(adresse.error());
  return plateforme.ouvrir_adresse(*adresse);
}

std::expected<void, std::string> reveler_dossier(Plateforme& plateforme, const std::string& chemin) {
  std::filesystem::path p(chemin);
  std::error_code ec;
  if (chemin.empty() || !p.is_absolute() || !std::filesystem::exists(p, ec))
    return echec<Erreur::dossier_introuvable>(chemin);
  if (!std::filesystem::is_directory(p, ec)) p = p.parent_path();
  return plateforme.ouvrir_dossier(p);
}

}  // namespace vxg::shell

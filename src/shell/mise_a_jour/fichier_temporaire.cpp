// The downloaded program's name, on every system.
#include "shell/mise_a_jour/fichier_temporaire.hpp"

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;

bool FichierTemporaire::nom_de_fichier_temporaire(const fs::path& nom, const fs::path& executable) {
  auto debut = fs::path(".");
  debut += executable.filename();
  debut += ".maj-";
  const auto& n = nom.native();
  const auto& d = debut.native();
  // For an executable named "prog", debut is ".prog.maj-", 10 characters, so only 16-character
  // names starting with it go on, such as ".prog.maj-a1B2c3".
  if (n.size() != d.size() + 6 || n.compare(0, d.size(), d) != 0) return false;
  for (std::size_t i = d.size(); i < n.size(); ++i) {
    const auto c = n[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

std::vector<fs::path> FichierTemporaire::fichiers_temporaires(const fs::path& executable) {
  std::vector<fs::path> trouves;
  std::error_code ec;
  // A folder that cannot be read, or an error partway through, ends the loop through ec; the
  // caller gets what was found so far, not an error.
  for (fs::directory_iterator it(executable.parent_path(), ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ignore;
    // symlink_status does not follow links, so a symbolic link bearing such a name is left out.
    if (nom_de_fichier_temporaire(it->path().filename(), executable) && fs::is_regular_file(it->symlink_status(ignore)))
      trouves.push_back(it->path());
  }
  return trouves;
}

// Closes before removing, because Windows refuses to delete a file held open without sharing. An
// empty chemin_ means remettre or a move took the path, and nothing is removed.
FichierTemporaire::~FichierTemporaire() {
  (void)ecriture_.fermer();
  std::error_code ignore;
  if (!chemin_.empty()) fs::remove(chemin_, ignore);
}

std::expected<void, std::string> FichierTemporaire::ecrire(std::string_view morceau) {
  if (const auto e = ecriture_.ecrire(morceau)) return echec<Erreur::systeme>(texte_erreur(e));
  return {};
}

std::expected<void, std::string> FichierTemporaire::fermer() {
  if (const auto e = ecriture_.fermer()) return echec<Erreur::systeme>(texte_erreur(e));
  return {};
}

}  // namespace vxg::shell

// Going back to the program an update replaced, on every system.
#include "shell/mise_a_jour/remplacement.hpp"

#include <system_error>

#include "erreurs/erreurs.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;

fs::path chemin_precedent(const fs::path& executable) {
  auto nom = fs::path(".");
  nom += executable.filename();
  nom += ".precedent";
  return executable.parent_path() / nom;
}

fs::path chemin_installeur(const fs::path& executable) {
  auto nom = fs::path(".");
  nom += executable.filename();
  nom += ".installeur.exe";
  return executable.parent_path() / nom;
}

std::expected<fs::path, std::string> demarrer_ou_revenir(const fs::path& executable, const Demarreur& demarrer) {
  auto essai = demarrer(executable);
  if (essai) return executable;
  const auto precedent = chemin_precedent(executable);
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(precedent, ec))) return std::unexpected(essai.error());
  // The new program never ran: the one it replaced takes its place back, as before the update.
  fs::rename(precedent, executable, ec);
  // ec.message() as it was: on Windows texte_erreur would give other bytes.
  if (ec) return echec<Erreur::retour_impossible>(essai.error(), ec.message());
  auto retour = demarrer(executable);
  if (retour) return executable;
  return echec<Erreur::retour_echoue>(essai.error(), retour.error());
}

void oublier_precedent(const fs::path& executable) {
  std::error_code ec;
  fs::remove(chemin_precedent(executable), ec);
  fs::remove(chemin_installeur(executable), ec);
}

}  // namespace vxg::shell

// The downloaded program's name, on every system.
#include "shell/commun/fichier_temporaire.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;

// For an executable "app" the prefix is ".app.maj-", 9 characters, so ".app.maj-a1B2c3" matches
// with its 15.
bool FichierTemporaire::nom_de_fichier_temporaire(const fs::path& nom, const fs::path& executable) {
  auto debut = fs::path(".");
  debut += executable.filename();
  debut += ".maj-";
  const auto& n = nom.native();
  const auto& d = debut.native();
  // Fixes the length first: the loop below then sees exactly six characters, ASCII letters or
  // digits.
  if (n.size() != d.size() + 6 || n.compare(0, d.size(), d) != 0) return false;
  for (std::size_t i = d.size(); i < n.size(); ++i) {
    const auto c = n[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

}  // namespace vxg::shell

#include "erreurs/erreurs.hpp"
#include "plateforme/remplacement_processus.hpp"

namespace vxg {

// Windows cannot replace a process's image in place (_wexecv starts another process, under another
// number), and the web engine's helpers are not this process's children there: both are refused.
std::expected<void, std::string> finir_enfants() { return echec<Erreur::processus_enfants_windows>(); }

std::expected<void, std::string> remplacer_processus(const std::filesystem::path&, const std::vector<std::string>&) {
  return echec<Erreur::remplacement_processus_windows>();
}

}  // namespace vxg

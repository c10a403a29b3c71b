/*
 * Searches a folder tree for the program to start. Files at one level are judged as they are
 * listed, while sub-folders are set aside and then searched by recursion until one gives a result.
 */
#include "installation/trouver_exe.hpp"

#include <string>
#include <system_error>
#include <vector>

#include "plateforme/fichiers.hpp"
#include "texte/casse.hpp"

namespace fs = std::filesystem;

namespace vxg {
namespace {

// Compared in lower case, so "UnityPlayer.exe" is dropped too; the prefixes also cover numbered
// names such as "unins000.exe".
bool ecarte(const std::string& nom) {
  const std::string bas = texte::minuscules_ascii(nom);
  return bas.starts_with("unitycrashhandler") || bas == "unityplayer.exe" || bas.starts_with("vcredist") ||
         bas.starts_with("unins");
}

}  // namespace

std::optional<fs::path> trouver_exe(const fs::path& dossier) {
  std::error_code ec;
  fs::directory_iterator liste(dossier, ec);
  // A missing or unreadable folder gives nothing, just like one without an executable.
  if (ec) return std::nullopt;
  std::vector<fs::path> sous_dossiers;
  for (; liste != fs::directory_iterator(); liste.increment(ec)) {
    if (ec) break;
    const auto& entree = *liste;
    std::error_code e;
    if (entree.is_directory(e)) {
      sous_dossiers.push_back(entree.path());
      continue;
    }
    const fs::path nom = entree.path().filename();
    if (nom.extension() != ".exe") continue;
    // A name without an exact text form cannot be checked against the exclusions and is passed
    // over.
    const auto texte = texte_chemin_exact(nom);
    if (texte && !ecarte(*texte)) return entree.path();
  }
  for (const auto& sous : sous_dossiers)
    if (auto exe = trouver_exe(sous)) return exe;
  return std::nullopt;
}

}  // namespace vxg

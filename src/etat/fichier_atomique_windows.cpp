#include <windows.h>

#include <algorithm>
#include <atomic>

#include "erreurs/erreurs.hpp"
#include "etat/fichier_atomique.hpp"
#include "plateforme/utf16.hpp"

namespace vxg {
namespace {

std::filesystem::path chemin_temporaire(const std::filesystem::path& fichier) {
  static std::atomic<unsigned> compteur{0};
  std::wstring nom = fichier.filename().native() + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                     std::to_wstring(compteur++);
  return fichier.parent_path() / nom;
}

std::unexpected<std::string> abandon(const std::filesystem::path& temporaire, DWORD code) {
  DeleteFileW(temporaire.c_str());
  return echec<Erreur::systeme>(texte_erreur_windows(code));
}

}  // namespace

// `prive` needs nothing here: the file takes its folder's permissions, and the user's local
// application-data folder is the user's alone. The handle is not inheritable.
std::expected<void, std::string> ecrire_fichier_atomique(const std::filesystem::path& fichier,
                                                         std::string_view contenu, bool) {
  const auto temporaire = chemin_temporaire(fichier);
  HANDLE h = CreateFileW(temporaire.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return echec<Erreur::systeme>(texte_erreur_windows(GetLastError()));
  while (!contenu.empty()) {
    const DWORD morceau = static_cast<DWORD>(std::min<std::size_t>(contenu.size(), 1u << 30));
    DWORD ecrit = 0;
    if (!WriteFile(h, contenu.data(), morceau, &ecrit, nullptr)) {
      CloseHandle(h);
      DeleteFileW(temporaire.c_str());
      return echec<Erreur::ecriture>();
    }
    contenu.remove_prefix(ecrit);
  }
  if (!FlushFileBuffers(h)) {
    const DWORD e = GetLastError();
    CloseHandle(h);
    return abandon(temporaire, e);
  }
  if (!CloseHandle(h)) return abandon(temporaire, GetLastError());
  // Replaces the target in one step, and returns only once the rename is on disk.
  if (!MoveFileExW(temporaire.c_str(), fichier.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return abandon(temporaire, GetLastError());
  return {};
}

}  // namespace vxg

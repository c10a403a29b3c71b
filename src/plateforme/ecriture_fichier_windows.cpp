#include <windows.h>

#include <algorithm>

#include "plateforme/ecriture_fichier.hpp"

namespace vxg {
namespace {

std::error_code code_windows(DWORD e) { return std::error_code(static_cast<int>(e), std::system_category()); }
HANDLE poignee_windows(std::intptr_t p) { return reinterpret_cast<HANDLE>(p); }

}  // namespace

// `prive` needs nothing here: the file takes its folder's permissions, and the user's local
// application-data folder is the user's alone. CREATE_NEW fails on any existing name, a link's too.
// The handle is not inheritable.
std::expected<EcritureFichier, std::error_code> EcritureFichier::creer(const std::filesystem::path& chemin, bool) {
  HANDLE h = CreateFileW(chemin.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::unexpected(code_windows(GetLastError()));
  return EcritureFichier(reinterpret_cast<std::intptr_t>(h));
}

std::error_code EcritureFichier::ecrire(std::string_view octets) {
  while (!octets.empty()) {
    const DWORD morceau = static_cast<DWORD>(std::min<std::size_t>(octets.size(), 1u << 30));
    DWORD ecrit = 0;
    if (!WriteFile(poignee_windows(poignee_), octets.data(), morceau, &ecrit, nullptr))
      return code_windows(GetLastError());
    if (ecrit == 0) return code_windows(ERROR_WRITE_FAULT);
    octets.remove_prefix(ecrit);
  }
  return {};
}

std::error_code EcritureFichier::vider() {
  if (!FlushFileBuffers(poignee_windows(poignee_))) return code_windows(GetLastError());
  return {};
}

std::error_code EcritureFichier::fermer() {
  if (poignee_ == aucune) return {};
  const BOOL ferme = CloseHandle(poignee_windows(poignee_));
  poignee_ = aucune;
  if (!ferme) return code_windows(GetLastError());
  return {};
}

std::error_code remplacer_fichier(const std::filesystem::path& source, const std::filesystem::path& cible) {
  if (!MoveFileExW(source.c_str(), cible.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return code_windows(GetLastError());
  return {};
}

}  // namespace vxg

#include <windows.h>

#include <cstring>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "plateforme/fichiers.hpp"
#include "plateforme/utf16.hpp"
#include "shell/commun/remplacement.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;
namespace {

// The entry with the system's text for GetLastError() as its last part.
template <Erreur e, class... Valeurs>
std::unexpected<std::string> echec_systeme(const Valeurs&... valeurs) {
  const std::string raison = texte_erreur_windows(GetLastError());
  return echec<e>(valeurs..., raison);
}

struct Poignee {
  HANDLE h = INVALID_HANDLE_VALUE;
  ~Poignee() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// A Windows program begins with "MZ"; the file reaches the disk before it takes the old one's place.
std::expected<void, std::string> preparer(const fs::path& executable, const fs::path& nouveau) {
  if (executable.parent_path() != nouveau.parent_path()) return echec<Erreur::maj_hors_du_dossier>();
  if (GetFileAttributesW(executable.c_str()) == INVALID_FILE_ATTRIBUTES)
    return echec_systeme<Erreur::maj_fichier>(texte_chemin(executable));
  Poignee f{CreateFileW(nouveau.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr)};
  if (f.h == INVALID_HANDLE_VALUE) return echec_systeme<Erreur::maj_fichier>(texte_chemin(nouveau));
  char entete[2]{};
  DWORD lus = 0;
  if (!ReadFile(f.h, entete, sizeof entete, &lus, nullptr) || lus != sizeof entete || std::memcmp(entete, "MZ", 2) != 0)
    return echec<Erreur::maj_pas_un_programme>();
  if (!FlushFileBuffers(f.h)) return echec_systeme<Erreur::maj_disque>();
  return {};
}

}  // namespace

std::expected<fs::path, std::string> executable_courant() {
  std::vector<wchar_t> tampon(MAX_PATH);
  while (true) {
    const DWORD n = GetModuleFileNameW(nullptr, tampon.data(), static_cast<DWORD>(tampon.size()));
    if (n == 0) return echec_systeme<Erreur::programme_introuvable>();
    if (n < tampon.size()) return fs::path(std::wstring(tampon.data(), n));
    tampon.resize(tampon.size() * 2);
  }
}

// The running program's file can be renamed but neither deleted nor overwritten: it moves aside to
// chemin_precedent(), where it stays until the new program has started.
std::expected<void, std::string> remplacer_executable(const fs::path& executable, const fs::path& nouveau) {
  const fs::path ancien = chemin_precedent(executable);
  auto pret = preparer(executable, nouveau);
  if (pret) {
    DeleteFileW(ancien.c_str());
    if (!MoveFileExW(executable.c_str(), ancien.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      pret = echec_systeme<Erreur::maj_remplacement>(texte_chemin(executable));
    } else if (!MoveFileExW(nouveau.c_str(), executable.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      pret = echec_systeme<Erreur::maj_remplacement>(texte_chemin(executable));
      MoveFileExW(ancien.c_str(), executable.c_str(), MOVEFILE_WRITE_THROUGH);
    }
  }
  if (!pret) {
    DeleteFileW(nouveau.c_str());
    return pret;
  }
  return {};
}

}  // namespace vxg::shell

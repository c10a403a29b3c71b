#include <windows.h>

#include <cstring>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "plateforme/fichiers.hpp"
#include "plateforme/utf16.hpp"
#include "shell/mise_a_jour/remplacement.hpp"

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

// A Windows program begins with "MZ"; the file reaches the disk before it is trusted to run.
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

// The program's files belong to its installer (the installed-programs entry, the shortcut, the
// uninstaller all come from it): an update runs the new version's installer rather than replacing
// the program's file itself.
std::expected<void, std::string> mettre_en_place(const fs::path& executable, const fs::path& telecharge) {
  const fs::path installeur = chemin_installeur(executable);
  auto pret = preparer(executable, telecharge);
  // One kept by an earlier update that never started goes: this one is newer.
  if (pret && !MoveFileExW(telecharge.c_str(), installeur.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    pret = echec_systeme<Erreur::maj_remplacement>(texte_chemin(installeur));
  if (!pret) {
    DeleteFileW(telecharge.c_str());
    return pret;
  }
  return {};
}

// NSIS takes /D= last, unquoted, to the end of the line (spaces included).
std::wstring ligne_installeur(const fs::path& installeur, const fs::path& dossier) {
  return L"\"" + installeur.native() + L"\" /PASSIVE /RELANCER /D=" + dossier.native();
}

std::expected<void, std::string> demarrer_installeur(const fs::path& executable) {
  const fs::path installeur = chemin_installeur(executable);
  const fs::path dossier = executable.parent_path();
  std::wstring ligne = ligne_installeur(installeur, dossier);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Detached and inheriting nothing: it outlives this process, and holds none of its files or
  // sockets (the relay's port) when it starts the program again.
  if (!CreateProcessW(installeur.c_str(), ligne.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, dossier.c_str(), &si, &pi))
    return echec_systeme<Erreur::maj_installeur>(texte_chemin(installeur));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return {};
}

}  // namespace vxg::shell

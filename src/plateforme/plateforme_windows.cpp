#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <memory>
#include <optional>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "plateforme/fichiers.hpp"
#include "plateforme/fenetre_navigateur.hpp"
#include "plateforme/plateforme.hpp"
#include "plateforme/utf16.hpp"

namespace vxg {
namespace {

// An environment value usable as a path: set, non-empty and valid UTF-16 (no lone surrogate).
std::optional<std::wstring> variable(const wchar_t* nom) {
  std::vector<wchar_t> tampon(256);
  DWORD n = GetEnvironmentVariableW(nom, tampon.data(), static_cast<DWORD>(tampon.size()));
  if (n >= tampon.size()) {
    tampon.resize(n);
    n = GetEnvironmentVariableW(nom, tampon.data(), static_cast<DWORD>(tampon.size()));
  }
  if (n == 0 || n >= tampon.size()) return std::nullopt;
  std::wstring v(tampon.data(), n);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const wchar_t c = v[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < v.size() && v[i + 1] >= 0xDC00 && v[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) return std::nullopt;
  }
  return v;
}

// Shell handlers may be COM objects: the calling thread gets COM for the call if it has none.
class ComPourLAppel {
public:
  ComPourLAppel() : pret_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ComPourLAppel() {
    if (pret_) CoUninitialize();
  }
  ComPourLAppel(const ComPourLAppel&) = delete;
  ComPourLAppel& operator=(const ComPourLAppel&) = delete;

private:
  bool pret_;
};

std::expected<void, std::string> ouvrir(const std::wstring& quoi) {
  ComPourLAppel com;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = quoi.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return echec<Erreur::ouverture>();
  return {};
}

// The process handle is kept: it names this very process even once its id is reused, and tells
// whether it ended without waiting. It is not inheritable, so no other program gets it.
class ProcessusWindows : public Processus {
public:
  ProcessusWindows(HANDLE processus, DWORD identifiant) : processus_(processus), identifiant_(identifiant) {}
  ~ProcessusWindows() override { CloseHandle(processus_); }
  ProcessusWindows(const ProcessusWindows&) = delete;
  ProcessusWindows& operator=(const ProcessusWindows&) = delete;

  std::uint64_t identifiant() const override { return identifiant_; }
  bool en_cours() const override { return WaitForSingleObject(processus_, 0) == WAIT_TIMEOUT; }

private:
  HANDLE processus_;
  DWORD identifiant_;
};

class PlateformeSysteme : public Plateforme {
public:
  std::expected<std::filesystem::path, std::string> dossier_applications_locales() const override {
    PWSTR chemin = nullptr;
    const HRESULT r = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &chemin);
    if (FAILED(r)) {
      CoTaskMemFree(chemin);
      return echec<Erreur::dossier_localappdata>();
    }
    std::filesystem::path p(chemin);
    CoTaskMemFree(chemin);
    return p;
  }

  std::filesystem::path dossier_profil() const override {
    auto v = variable(L"USERPROFILE");
    if (!v) return ".";
    return std::filesystem::path(*v);
  }

  std::expected<void, std::string> ouvrir_adresse(const std::string& adresse) override {
    return ouvrir(en_utf16(adresse));
  }

  std::expected<void, std::string> ouvrir_dossier(const std::filesystem::path& dossier) override {
    return ouvrir(dossier.native());
  }

  // Detached from this program's console and from its Ctrl+C, inheriting no handle: the game goes on
  // when the launcher ends.
  std::expected<std::unique_ptr<Processus>, std::string> demarrer(const std::filesystem::path& programme,
                                                                  const std::filesystem::path& dossier) override {
    const std::filesystem::path absolu = std::filesystem::absolute(programme);
    // The program's name ends at the next quote, which no Windows path holds: quoted as it is.
    std::wstring ligne = L"\"" + absolu.native() + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(absolu.c_str(), ligne.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, dossier.c_str(), &si, &pi))
      return echec<Erreur::systeme>(texte_erreur_windows(GetLastError()));
    CloseHandle(pi.hThread);
    return std::make_unique<ProcessusWindows>(pi.hProcess, pi.dwProcessId);
  }
};

}  // namespace

// Sockets and handles have no such limit here.
std::optional<std::uint64_t> relever_limite_descripteurs() { return std::nullopt; }
std::optional<std::uint64_t> limite_descripteurs() { return std::nullopt; }

std::uint64_t identifiant_processus_courant() { return GetCurrentProcessId(); }

std::unique_ptr<Plateforme> plateforme_systeme() { return std::make_unique<PlateformeSysteme>(); }

}  // namespace vxg

namespace vxg {
namespace {

// Where the system says Edge is: its App Paths registration, the user's own before the machine's.
std::optional<std::wstring> chemin_edge() {
  const wchar_t* cle = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
  for (HKEY racine : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    DWORD taille = 0;
    if (RegGetValueW(racine, cle, nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &taille) != ERROR_SUCCESS || taille == 0)
      continue;
    std::wstring chemin(taille / sizeof(wchar_t), L'\0');
    if (RegGetValueW(racine, cle, nullptr, RRF_RT_REG_SZ, nullptr, chemin.data(), &taille) != ERROR_SUCCESS) continue;
    chemin.resize(wcsnlen(chemin.c_str(), chemin.size()));
    if (!chemin.empty() && GetFileAttributesW(chemin.c_str()) != INVALID_FILE_ATTRIBUTES) return chemin;
  }
  return std::nullopt;
}

}  // namespace

std::expected<void, std::string> ouvrir_fenetre_navigateur(Plateforme& plateforme, const std::string& adresse,
                                                          const std::filesystem::path& profil) {
  if (auto edge = chemin_edge()) {
    // Neither the address (the URL parser's output: no quote, no space) nor a Windows path holds a
    // quote: each is quoted as it is.
    std::wstring ligne = L"\"" + *edge + L"\" --app=\"" + en_utf16(adresse) + L"\" --user-data-dir=\"" +
                         profil.native() + L"\" --no-first-run --no-default-browser-check";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(edge->c_str(), ligne.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &si,
                       &pi)) {
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
      return {};
    }
  }
  return plateforme.ouvrir_adresse(adresse);
}

}  // namespace vxg

/*
 * Opens files through the Windows API and the C runtime, and converts paths between UTF-16 and
 * UTF-8. The two stricter openings climb from a HANDLE to a C descriptor to a stream; each
 * successful step takes over the one below, so a failure must release only the topmost layer
 * reached. Windows error codes are reduced there to a few errno values, so that their texts come
 * from the same source as for a plain opening.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "plateforme/fichiers.hpp"
#include "plateforme/utf16.hpp"

namespace vxg {

std::expected<Fichier, std::string> ouvrir_fichier(const std::filesystem::path& chemin, const char* mode) {
  // "N": the handle is not inheritable.
  const std::wstring mode_prive = en_utf16(mode) + L"N";
  Fichier f(::_wfopen(chemin.c_str(), mode_prive.c_str()));
  if (!f) return echec<Erreur::systeme>(texte_errno(errno));
  return f;
}

std::expected<Fichier, std::string> creer_fichier_exclusif(const std::filesystem::path& chemin) {
  // CREATE_NEW fails on any existing name, a reparse point included; no security attributes: the
  // handle is not inherited.
  HANDLE h = ::CreateFileW(chemin.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Read before the folder test below, whose own system calls may replace the last error.
    const DWORD code = ::GetLastError();
    // A folder there reads as what opening a folder for writing says ("access denied").
    std::error_code ec;
    const bool existe = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    const bool dossier = std::filesystem::is_directory(std::filesystem::symlink_status(chemin, ec));
    // An existing file gives EEXIST; an existing folder, or any other failure such as a refused
    // right, gives EACCES.
    return echec<Erreur::systeme>(texte_errno(existe && !dossier ? EEXIST : EACCES));
  }
  // On success the descriptor owns the handle: closing it, or later the stream, closes the handle
  // too, and CloseHandle must no longer be called.
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(h);
    return echec<Erreur::systeme>(texte_errno(errno));
  }
  Fichier f(::_fdopen(fd, "wb"));
  if (!f) {
    const int e = errno;
    ::_close(fd);
    return echec<Erreur::systeme>(texte_errno(e));
  }
  return f;
}

// The share mode is 0: while the stream is open, nobody else can open the file to read, write or
// delete it, and this call fails if someone already has.
std::expected<Fichier, std::string> rouvrir_fichier(const std::filesystem::path& chemin) {
  // The reparse point itself is opened, not what it leads to, so that a link is seen and refused.
  HANDLE h = ::CreateFileW(chemin.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    return echec<Erreur::systeme>(texte_errno(code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  // Asked of the open handle, so the attributes are those of the object really opened, whatever
  // happens to the name meanwhile.
  if (!::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    ::CloseHandle(h);
    return echec<Erreur::systeme>(texte_errno(EINVAL));
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(h);
    return echec<Erreur::systeme>(texte_errno(errno));
  }
  Fichier f(::_fdopen(fd, "r+b"));
  if (!f) {
    const int e = errno;
    ::_close(fd);
    return echec<Erreur::systeme>(texte_errno(e));
  }
  return f;
}

bool aller_a(std::FILE* fichier, std::int64_t decalage, int origine) {
  return ::_fseeki64(fichier, decalage, origine) == 0;
}

std::optional<std::uint64_t> position_fichier(std::FILE* fichier) {
  const __int64 p = ::_ftelli64(fichier);
  if (p < 0) return std::nullopt;
  return static_cast<std::uint64_t>(p);
}

bool liens_symboliques_reconnus() { return false; }

std::string texte_chemin(const std::filesystem::path& chemin) { return en_utf8(chemin.native()); }
std::filesystem::path chemin_texte(std::string_view utf8) { return std::filesystem::path(en_utf16(utf8)); }

std::optional<std::string> texte_chemin_exact(const std::filesystem::path& chemin) {
  const std::wstring& large = chemin.native();
  // WideCharToMultiByte treats a length of 0 as an error, so the empty path, which is valid text,
  // is answered apart.
  if (large.empty()) return std::string();
  if (large.size() > INT_MAX) return std::nullopt;
  // This first call only measures. The length being explicit, n counts no terminator: the single
  // unit U+00E9 gives 2. A lone surrogate gives 0, because of WC_ERR_INVALID_CHARS.
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, large.data(), static_cast<int>(large.size()), nullptr,
                                    0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string r(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, large.data(), static_cast<int>(large.size()), r.data(), n, nullptr,
                      nullptr);
  return r;
}

}  // namespace vxg

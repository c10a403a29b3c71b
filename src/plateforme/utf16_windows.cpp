/*
 * Converts text between UTF-8 and UTF-16 through the Windows API, and turns a system error code
 * into UTF-8 text with the second conversion. Both conversions ask for the size first, then fill a
 * string of that size; empty input, input longer than INT_MAX or a failed sizing gives an empty
 * string.
 */
#include "plateforme/utf16.hpp"

#include <windows.h>

#include <climits>
#include <string>

#include "erreurs/erreurs.hpp"

namespace vxg {

std::wstring en_utf16(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring r(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), r.data(), n);
  return r;
}

std::string en_utf8(std::wstring_view utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string r(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), r.data(), n, nullptr, nullptr);
  return r;
}

std::string texte_erreur_windows(unsigned long code) {
  wchar_t* tampon = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&tampon), 0, nullptr);
  std::wstring_view texte(tampon != nullptr ? tampon : L"", n);
  // "Access is denied.\r\n" loses its last three characters here; a message made of nothing else
  // falls back to the text with the number.
  while (!texte.empty() && (texte.back() == L'\n' || texte.back() == L'\r' || texte.back() == L' ' || texte.back() == L'.'))
    texte.remove_suffix(1);
  std::string r = texte.empty() ? texte_de<Erreur::erreur_windows>(std::to_string(code)) : en_utf8(texte);
  // The system allocated this buffer and `texte` only views it, so it is freed after `r` holds its
  // own copy.
  LocalFree(tampon);
  return r;
}

}  // namespace vxg

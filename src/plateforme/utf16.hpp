#pragma once
// Windows only: the Windows API speaks UTF-16, the rest of the program UTF-8.
#include <string>
#include <string_view>

namespace vxg {

// Invalid input becomes U+FFFD rather than failing: these texts are paths and messages.
std::wstring en_utf16(std::string_view utf8);
std::string en_utf8(std::wstring_view utf16);

// The system's text for a GetLastError() or WSAGetLastError() code, in UTF-8, without the final
// line break.
std::string texte_erreur_windows(unsigned long code);

}  // namespace vxg

// Stands in for Edge in the Windows test of the app window: writes the command line it was given
// (UTF-8) to the file VXG_TRACE_NAVIGATEUR names.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
  const wchar_t* ligne = GetCommandLineW();
  wchar_t chemin[MAX_PATH];
  if (GetEnvironmentVariableW(L"VXG_TRACE_NAVIGATEUR", chemin, MAX_PATH) == 0) return 1;
  const int n = WideCharToMultiByte(CP_UTF8, 0, ligne, -1, nullptr, 0, nullptr, nullptr);
  std::string texte(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, ligne, -1, texte.data(), n, nullptr, nullptr);
  const std::wstring provisoire = std::wstring(chemin) + L".tmp";
  FILE* f = _wfopen(provisoire.c_str(), L"wb");
  if (f == nullptr) return 1;
  std::fwrite(texte.data(), 1, texte.size(), f);
  std::fclose(f);
  return MoveFileExW(provisoire.c_str(), chemin, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

// windows.h before shellapi.h, which relies on its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "plateforme/console.hpp"
#include "plateforme/utf16.hpp"

namespace vxg {

// The wide command line is split afresh, so argc and argv serve only when that fails.
std::vector<std::string> arguments_programme(int argc, char** argv) {
  int n = 0;
  LPWSTR* larges = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (!larges) return {argv, argv + argc};
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) arguments.push_back(en_utf8(larges[i]));
  ::LocalFree(larges);
  return arguments;
}

// Has to run before the streams are used. Binary mode also keeps a Ctrl-Z byte on input from
// ending the read.
void flux_standard_binaires() {
  for (std::FILE* flux : {stdin, stdout, stderr}) (void)::_setmode(::_fileno(flux), _O_BINARY);
}

}  // namespace vxg

#pragma once
// The headless program's arguments and standard streams, the same bytes on every system: JSON
// arguments and answers are UTF-8, and answer lines end with "\n" alone.
#include <string>
#include <vector>

namespace vxg {

// The program's arguments as UTF-8. Windows hands `main` its arguments in the ANSI code page, where
// a game folder named "Zoé" may already be lost; they are read again from the wide command line.
std::vector<std::string> arguments_programme(int argc, char** argv);

// Standard input, output and error without the C library's text translation ("\r\n" on Windows).
void flux_standard_binaires();

}  // namespace vxg

#pragma once
// Running commands without a window: for support, scripting and black-box tests.
#include <iosfwd>
#include <string>
#include <vector>

namespace vxg {

// `vexora-games commande NOM [JSON]` (the program's arguments, its name first): the JSON result on
// `sortie` and 0, or the error on `erreurs` and 1.
int executer_une_commande(const std::vector<std::string>& argv, std::ostream& sortie, std::ostream& erreurs);

// `vexora-games console`: one JSON request per line, one answer line per request, events as lines
// of their own before the answer. Ends with the input.
int executer_console(std::istream& entree, std::ostream& sortie);

// `vexora-games table`: the command table as JSON.
int afficher_table(std::ostream& sortie);

// `vexora-games erreurs`: every error the program can give (code, French text, who reads it) as JSON.
int afficher_erreurs(std::ostream& sortie);

}  // namespace vxg

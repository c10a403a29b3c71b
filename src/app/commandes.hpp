#pragma once
// The commands between the page and the back end: names, kinds, arguments and handlers.
// Transport-free: the window's channel, the command runner and the tests drive the same table.
#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "etat/application.hpp"
#include "etat/etat.hpp"

namespace vxg {

using Resultat = std::expected<nlohmann::json, std::string>;

struct Contexte {
  const Application& app;
  Etat& etat;
  Partage& p;
};

// Not `Genre`: that name belongs to the error table (erreurs/erreurs.hpp).
enum class GenreCommande { sync, async };
enum class TypeArgument { chaine, valeur, valeur_optionnelle };  // valeur: any JSON, null allowed

struct Argument {
  const char* nom;
  TypeArgument type;
};

struct Commande {
  const char* nom;
  GenreCommande genre;
  std::vector<Argument> arguments;
  // Runs with arguments already checked against `arguments`.
  std::function<Resultat(Contexte&, const nlohmann::json& arguments)> corps;
};

const std::vector<Commande>& table_commandes();
const Commande* trouver_commande(std::string_view nom);

// Checks the arguments object in the order of the command's parameters, stopping at the first
// failure; the bridge's own error text.
std::expected<void, std::string> verifier_arguments(const Commande& commande, const nlohmann::json& arguments);

// Runs a checked command; an exception inside becomes the error text, never crosses the bridge.
Resultat lancer_commande(const Commande& commande, Contexte& contexte, const nlohmann::json& arguments);

// The table as data: {"nom": {"genre": "sync"|"async", "arguments": {"arg": "chaine"|"json"|"json?"}}}.
nlohmann::json description_table();

// How asynchronous work is handed to the pool.
using Planificateur = std::function<void(std::function<void()>)>;
using Rappel = std::function<void(Resultat)>;

// Dispatch: an unknown name or bad arguments settle at once with the bridge's error; a sync command
// runs on the calling thread; an async one runs through `planifier` and settles from there.
void executer(Contexte contexte, const std::string& nom, const nlohmann::json& arguments,
              const Planificateur& planifier, Rappel rappel);

}  // namespace vxg

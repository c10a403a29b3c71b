/*
 * Runs commands without a window, either one from the command line or a series read as JSON lines.
 * Both modes create a Programme, send each request through attendre, which blocks until executer
 * delivers the result, and write that result as JSON. Events may come from other threads
 * meanwhile, so they go through Lignes, which keeps lines whole.
 */
#include "app/sans_fenetre.hpp"

#include <future>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "app/programme.hpp"
#include "erreurs/erreurs.hpp"

namespace vxg {
namespace {

using nlohmann::json;

// One line at a time, whichever thread writes it.
class Lignes {
public:
  explicit Lignes(std::ostream& sortie) : sortie_(sortie) {}
  void ecrire(const std::string& ligne) {
    std::lock_guard garde(mutex_);
    sortie_ << ligne << '\n' << std::flush;
  }

private:
  std::ostream& sortie_;
  std::mutex mutex_;
};

// A sync command has settled before get is reached; an async one settles from the pool. Not to be
// called from a pool task: it would block a thread that the command may need.
Resultat attendre(Programme& programme, const std::string& nom, const json& arguments) {
  std::promise<Resultat> promesse;
  auto futur = promesse.get_future();
  executer(programme.contexte(), nom, arguments, programme.planificateur(),
           [&promesse](Resultat r) { promesse.set_value(std::move(r)); });
  return futur.get();
}

// Invalid UTF-8 is replaced, where a plain dump would throw.
std::string texte_json(const json& valeur) { return valeur.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

int executer_une_commande(const std::vector<std::string>& argv, std::ostream& sortie, std::ostream& erreurs) {
  // The command's name is argv[2] and its optional JSON argv[3]. Exit code 2 means an unusable
  // command line, 1 a failed start or command.
  if (argv.size() < 3) {
    erreurs << "usage : vexora-games commande NOM [JSON]\n";
    return 2;
  }
  json arguments = json::object();
  if (argv.size() >= 4) {
    // Only the syntax is checked here. A valid non-object such as [1] goes on to executer, which
    // refuses it, and the exit code is then 1.
    arguments = json::parse(argv[3], nullptr, false);
    if (arguments.is_discarded()) {
      erreurs << "arguments illisibles : JSON attendu\n";
      return 2;
    }
  }
  // Declared before programme because its threads may still emit events while it is being
  // destroyed.
  Lignes lignes_erreur(erreurs);
  auto programme = Programme::creer(plateforme_sans_fenetre(), config_deploiement(),
                                    [&](const std::string& nom, const std::string& donnees) {
                                      lignes_erreur.ecrire("evenement " + nom + " " + donnees);
                                    });
  if (!programme) {
    erreurs << programme.error() << '\n';
    return 1;
  }
  auto resultat = attendre(**programme, argv[2], arguments);
  if (!resultat) {
    erreurs << resultat.error() << '\n';
    return 1;
  }
  // Only the result goes to sortie; events go to erreurs, so a script can read the output as JSON.
  sortie << texte_json(*resultat) << '\n';
  return 0;
}

int executer_console(std::istream& entree, std::ostream& sortie) {
  Lignes lignes(sortie);
  auto programme = Programme::creer(plateforme_sans_fenetre(), config_deploiement(),
                                    [&](const std::string& nom, const std::string& donnees) {
                                      // donnees is inserted unquoted, so it must already be JSON
                                      // text; the name is quoted and escaped by dump.
                                      lignes.ecrire("{\"evenement\":" + json(nom).dump() + ",\"donnees\":" + donnees + "}");
                                    });
  if (!programme) {
    std::cerr << programme.error() << '\n';
    return 1;
  }
  for (std::string ligne; std::getline(entree, ligne);) {
    // Skips blank lines, including one left with only a carriage return.
    if (ligne.find_first_not_of(" \t\r") == std::string::npos) continue;
    auto requete = json::parse(ligne, nullptr, false);
    if (requete.is_discarded() || !requete.is_object() || !requete.contains("commande") ||
        !requete["commande"].is_string()) {
      lignes.ecrire(texte_json({{"erreur", "requête illisible : {\"commande\": NOM, \"arguments\": {...}} attendu"}}));
      continue;
    }
    // The default serves only for an absent key; an explicit null is kept and then refused as not
    // being an object.
    json arguments = requete.value("arguments", json::object());
    // One request at a time: the next line is read only after this answer, though event lines may
    // come before it.
    auto resultat = attendre(**programme, requete["commande"].get<std::string>(), arguments);
    lignes.ecrire(texte_json(resultat ? json{{"resultat", *resultat}} : json{{"erreur", resultat.error()}}));
  }
  // The end of the input is a normal exit, even if some commands answered with an error.
  return 0;
}

int afficher_table(std::ostream& sortie) {
  sortie << description_table().dump() << '\n';
  return 0;
}

int afficher_erreurs(std::ostream& sortie) {
  sortie << table_erreurs_json() << '\n';
  return 0;
}

}  // namespace vxg

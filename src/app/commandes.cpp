/*
 * Holds the table of commands the page can call and runs them by name. executer finds the entry,
 * checks the arguments, runs the handler and passes one Resultat to rappel, either on the calling
 * thread or inside a task given to planifier. The handlers are thin lambdas that take their
 * arguments out of the JSON object and call the function that does the work. The declared argument
 * lists drive both verifier_arguments and description_table, so an entry must declare whatever its
 * lambda reads.
 */
#include "app/commandes.hpp"

#include <exception>

#include "installation/commandes_installation.hpp"
#include "installation/limite_pendant_jeu.hpp"
#include "relais/commandes_relais.hpp"
#include "service/commandes_service.hpp"

namespace vxg {
namespace {

using nlohmann::json;

// Adapts a handler's typed result to the bridge's JSON result (nothing → null).
template <class T>
Resultat en_json(std::expected<T, std::string> r) {
  if (!r) return std::unexpected(r.error());
  // A void result has no value to move out, so that branch must be dropped at compile time.
  if constexpr (std::is_void_v<T>) {
    return json(nullptr);
  } else {
    return json(std::move(*r));
  }
}

// at and get throw on a missing key or another type. verifier_arguments has ruled both out for
// arguments declared as chaine; otherwise lancer_commande turns the exception into an error text.
std::string texte(const json& a, const char* nom) { return a.at(nom).get<std::string>(); }

std::vector<Commande> construire_table() {
  using enum GenreCommande;
  using enum TypeArgument;
  // Each entry gives the name, the kind, the declared arguments and the handler. A sync entry
  // holds up the thread that called executer until it returns.
  return {
      {"session_ouverte", sync, {}, [](Contexte& c, const json&) -> Resultat {
         return json(session_ouverte(c.app, c.etat));
       }},
      {"connexion_demarrer", async, {}, [](Contexte& c, const json&) {
         return en_json(connexion_demarrer(c.app, c.etat, c.p));
       }},
      {"connexion_attendre", async, {}, [](Contexte& c, const json&) {
         return en_json(connexion_attendre(c.app, c.etat, c.p));
       }},
      {"deconnexion", async, {}, [](Contexte& c, const json&) { return en_json(deconnexion(c.app, c.etat, c.p)); }},
      {"api", async, {{"chemin", chaine}, {"corps", valeur}}, [](Contexte& c, const json& a) {
         return en_json(api(c.app, c.etat, c.p, texte(a, "chemin"), a.at("corps")));
       }},
      {"catalogue", async, {}, [](Contexte& c, const json&) { return en_json(catalogue_service(c.app, c.p)); }},
      {"installer_jeu", async, {{"slug", chaine}, {"version", chaine}}, [](Contexte& c, const json& a) {
         return en_json(installer_jeu(c.app, c.etat, c.p, texte(a, "slug"), texte(a, "version")));
       }},
      {"desinstaller_jeu", sync, {{"slug", chaine}}, [](Contexte& c, const json& a) {
         return en_json(desinstaller_jeu(c.app, texte(a, "slug")));
       }},
      {"jeux_installes", sync, {}, [](Contexte& c, const json&) { return en_json(jeux_installes(c.app)); }},
      {"lancer_jeu", async, {{"slug", chaine}}, [](Contexte& c, const json& a) {
         return en_json(lancer_jeu(c.app, c.etat, c.p, texte(a, "slug")));
       }},
      {"installer_pack", async, {{"slug", chaine}}, [](Contexte& c, const json& a) {
         return en_json(installer_pack(c.app, c.etat, c.p, texte(a, "slug")));
       }},
      {"ouvrir_dossier", sync, {{"quoi", chaine}, {"slug", chaine}}, [](Contexte& c, const json& a) {
         return en_json(ouvrir_dossier(c.app, texte(a, "quoi"), texte(a, "slug")));
       }},
      {"pack_present", sync, {{"slug", chaine}}, [](Contexte& c, const json& a) {
         return en_json(pack_present(c.app, texte(a, "slug")));
       }},
      {"appel_local", async, {{"url", chaine}, {"corps", valeur_optionnelle}}, [](Contexte& c, const json& a) {
         // Keeps two cases apart: an absent "corps" leaves the optional empty, while an explicit
         // null gives an optional that holds JSON null.
         std::optional<json> corps;
         if (auto it = a.find("corps"); it != a.end()) corps = *it;
         return en_json(appel_local(c.app, c.p, texte(a, "url"), corps));
       }},
      {"relais_etat", sync, {}, [](Contexte& c, const json&) -> Resultat { return relais_etat(c.p); }},
      {"relais_vider", sync, {}, [](Contexte& c, const json&) -> Resultat {
         relais_vider(c.p);
         return json(nullptr);
       }},
      // Asynchronous: it probes the ports of the games whose calls are kept.
      {"relais_manques", async, {}, [](Contexte& c, const json&) -> Resultat { return relais_manques(c.p); }},
      {"relais_envoyer_manques", async, {{"jeu", chaine}}, [](Contexte& c, const json& a) {
         return en_json(relais_envoyer_manques(c.app, c.p, texte(a, "jeu")));
       }},
      {"relais_oublier_manques", sync, {{"jeu", chaine}}, [](Contexte& c, const json& a) {
         return en_json(relais_oublier_manques(c.p, texte(a, "jeu")));
       }},
      {"relais_renvoyer", async, {{"id", valeur}}, [](Contexte& c, const json& a) {
         return en_json(relais_renvoyer(c.app, c.p, a.at("id")));
       }},
      {"limite_telechargement", sync, {}, [](Contexte& c, const json&) {
         return en_json(limite_telechargement(c.app, c.etat));
       }},
      {"regler_limite_telechargement", sync, {{"active", valeur}, {"mo_s", valeur}}, [](Contexte& c, const json& a) {
         return en_json(regler_limite_telechargement(c.app, c.etat, a.at("active"), a.at("mo_s")));
       }},
  };
}

const char* nom_type(TypeArgument t) {
  switch (t) {
    case TypeArgument::chaine: return "chaine";
    case TypeArgument::valeur: return "json";
    case TypeArgument::valeur_optionnelle: return "json?";
  }
  // Reached only by a value outside the enumerators. With no default case, a compiler that checks
  // enum switches can report a new enumerator left out above.
  return "";
}

}  // namespace

const std::vector<Commande>& table_commandes() {
  // Built on the first call, once even if several threads arrive together, and constant
  // afterwards. References and pointers to its entries stay valid until the program's static
  // objects are destroyed.
  static const std::vector<Commande> table = construire_table();
  return table;
}

// Exact, case-sensitive match by linear search; null when the name is unknown. The pointer leads
// into the static table, so a queued task can keep it.
const Commande* trouver_commande(std::string_view nom) {
  for (const auto& c : table_commandes())
    if (nom == c.nom) return &c;
  return nullptr;
}

std::expected<void, std::string> verifier_arguments(const Commande& commande, const json& arguments) {
  // Checked first because the lookups below need an object; null or an array is refused here.
  if (!arguments.is_object())
    return std::unexpected("commande " + std::string(commande.nom) + " : les arguments doivent former un objet JSON");
  // Only declared arguments are looked at, so extra keys pass unnoticed. For installer_jeu,
  // {"slug": 1} reports that slug must be a string and never gets to the missing version.
  for (const auto& a : commande.arguments) {
    auto it = arguments.find(a.nom);
    if (it == arguments.end()) {
      if (a.type == TypeArgument::valeur_optionnelle) continue;
      return std::unexpected("commande " + std::string(commande.nom) + " : argument « " + a.nom + " » manquant");
    }
    // Only chaine has its type checked. The two valeur kinds accept whatever JSON is present, null
    // included, and leave the checking to the handler.
    if (a.type == TypeArgument::chaine && !it->is_string())
      return std::unexpected("commande " + std::string(commande.nom) + " : l'argument « " + a.nom +
                             " » doit être une chaîne");
  }
  return {};
}

Resultat lancer_commande(const Commande& commande, Contexte& contexte, const json& arguments) {
  // Both catches are needed: an exception that left an async command would escape into the pool's
  // thread, and rappel would never be called.
  try {
    return commande.corps(contexte, arguments);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  } catch (...) {
    return std::unexpected(std::string("erreur interne"));
  }
}

json description_table() {
  // A JSON object sorts its keys, so commands and arguments come out in alphabetical order, not in
  // the order of the table.
  json table = json::object();
  for (const auto& c : table_commandes()) {
    json args = json::object();
    for (const auto& a : c.arguments) args[a.nom] = nom_type(a.type);
    table[c.nom] = {{"genre", c.genre == GenreCommande::sync ? "sync" : "async"}, {"arguments", args}};
  }
  return table;
}

// On each path rappel is called once, with a result or an error text, provided that planifier runs
// the task it receives.
void executer(Contexte contexte, const std::string& nom, const json& arguments, const Planificateur& planifier,
              Rappel rappel) {
  const Commande* commande = trouver_commande(nom);
  if (commande == nullptr) {
    rappel(std::unexpected("commande inconnue : " + nom));
    return;
  }
  if (commande->genre == GenreCommande::sync) {
    auto verifies = verifier_arguments(*commande, arguments);
    rappel(verifies ? lancer_commande(*commande, contexte, arguments) : Resultat(std::unexpected(verifies.error())));
    return;
  }
  // The task may run after this call has returned, so it takes copies of the arguments and of
  // rappel. The copied Contexte still holds references: the application, the state and the shared
  // data must outlive the task.
  planifier([contexte, commande, arguments, rappel = std::move(rappel)]() mutable {
    // For an async command the check is part of the task, so a bad argument is also reported from
    // the thread that planifier chose.
    auto verifies = verifier_arguments(*commande, arguments);
    // mutable is needed because the handler takes a non-const Contexte.
    rappel(verifies ? lancer_commande(*commande, contexte, arguments) : Resultat(std::unexpected(verifies.error())));
  });
}

}  // namespace vxg

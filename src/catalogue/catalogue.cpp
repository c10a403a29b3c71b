/*
 * Turns a JSON catalogue into Jeu records and answers lookups on them. analyser_catalogue parses
 * the text, checks its shape and hands each record to lire_jeu; the helpers abandon a bad document
 * by throwing Illisible, which becomes the error text of the std::expected. catalogue() runs this
 * once on the built-in text and shares the result for the rest of the program. The lookups scan a
 * catalogue in order and compare exactly.
 */
#include "catalogue/catalogue.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "erreurs/erreurs.hpp"

namespace vxg {
namespace {

using nlohmann::json;

// Thrown by the helpers below and caught in analyser_catalogue, so it never leaves this file;
// raison is already the final text.
struct Illisible {
  std::string raison;
};

// Parses while refusing a key that occurs twice in one object below the top level (a record or
// one of its maps); the JSON library would otherwise keep the last one silently.
json parser_sans_doublon(std::string_view texte) {
  // One set of seen keys per open object, innermost last: a key is compared only with its
  // siblings, so two games may both have "slug".
  std::vector<std::set<std::string>> cles;
  std::string doublon;
  auto rappel = [&](int profondeur, json::parse_event_t evenement, json& valeur) {
    switch (evenement) {
      case json::parse_event_t::object_start:
        cles.emplace_back();
        break;
      case json::parse_event_t::object_end:
        cles.pop_back();
        break;
      case json::parse_event_t::key:
        // The parser gives top-level keys depth 1, a record's keys inside the "jeux" array depth 3
        // and its "viewer" keys depth 4, so > 1 exempts only the top level. The first duplicate is
        // the one reported.
        if (profondeur > 1 && !cles.back().insert(valeur.get<std::string>()).second && doublon.empty())
          doublon = valeur.get<std::string>();
        break;
      default:
        break;
    }
    // Returning false would drop the value from the document.
    return true;
  };
  json doc = json::parse(texte, rappel, false);
  if (doc.is_discarded()) throw Illisible{texte_de<Erreur::catalogue_json_invalide>()};
  if (!doublon.empty()) throw Illisible{texte_de<Erreur::catalogue_cle_en_double>(doublon)};
  return doc;
}

// The reference points into objet, which must outlive it.
const json& exiger(const json& objet, const char* cle) {
  auto it = objet.find(cle);
  if (it == objet.end()) throw Illisible{texte_de<Erreur::catalogue_cle_manquante>(cle)};
  return *it;
}

std::string chaine(const json& v, const char* cle) {
  if (!v.is_string()) throw Illisible{texte_de<Erreur::catalogue_chaine_attendue>(cle)};
  return v.get<std::string>();
}

// One wrong element refuses the whole list; the message names the list's key.
std::vector<std::string> liste(const json& v, const char* cle) {
  if (!v.is_array()) throw Illisible{texte_de<Erreur::catalogue_tableau_attendu>(cle)};
  std::vector<std::string> l;
  for (const auto& e : v) l.push_back(chaine(e, cle));
  return l;
}

Jeu lire_jeu(const json& r) {
  if (!r.is_object()) throw Illisible{texte_de<Erreur::catalogue_objet_attendu_dans_jeux>()};
  Jeu j;
  j.slug = chaine(exiger(r, "slug"), "slug");
  j.court = chaine(exiger(r, "court"), "court");
  j.nom = chaine(exiger(r, "nom"), "nom");
  const json& port = exiger(r, "port");
  if (!port.is_number_integer()) throw Illisible{texte_de<Erreur::catalogue_entier_attendu>("port")};
  // Non-negative literals are stored unsigned and negative ones signed, so each is compared in its
  // own type: 65535 passes, 65536 and -1 are refused, and the cast below loses nothing.
  if (port.is_number_unsigned() ? port.get<std::uint64_t>() > 65535
                                : (port.get<std::int64_t>() < 0 || port.get<std::int64_t>() > 65535))
    throw Illisible{texte_de<Erreur::catalogue_port_hors_limites>()};
  j.port = static_cast<std::uint16_t>(port.get<std::int64_t>());
  j.overlay_api = chaine(exiger(r, "overlay_api"), "overlay_api");
  j.routes = liste(exiger(r, "routes"), "routes");
  // Optional: an absent key leaves the map empty, so viewer_actif answers false for this game.
  if (auto it = r.find("viewer"); it != r.end()) {
    if (!it->is_object()) throw Illisible{texte_de<Erreur::catalogue_objet_attendu_pour>("viewer")};
    for (auto p = it->begin(); p != it->end(); ++p) j.viewer[p.key()] = liste(p.value(), "viewer");
  }
  if (auto it = r.find("sans_pseudo"); it != r.end()) j.sans_pseudo = liste(*it, "sans_pseudo");
  return j;
}

}  // namespace

std::expected<Catalogue, std::string> analyser_catalogue(std::string_view texte) {
  try {
    json doc = parser_sans_doublon(texte);
    if (!doc.is_object()) throw Illisible{texte_de<Erreur::catalogue_objet_attendu>()};
    const json& jeux = exiger(doc, "jeux");
    if (!jeux.is_array()) throw Illisible{texte_de<Erreur::catalogue_tableau_attendu>("jeux")};
    Catalogue c;
    for (const auto& r : jeux) c.push_back(lire_jeu(r));
    return c;
  } catch (const Illisible& e) {
    return std::unexpected(e.raison);
  } catch (const json::exception& e) {
    return echec<Erreur::systeme>(e.what());
  }
}

const Catalogue& catalogue() {
  static std::once_flag garde;
  static Catalogue construit;
  std::call_once(garde, [] {
    auto c = analyser_catalogue(texte_catalogue());
    if (!c) {
      std::fputs("catalogue.json illisible\n", stderr);
      std::exit(1);
    }
    construit = std::move(*c);
  });
  return construit;
}

std::expected<std::uint16_t, std::string> jeu_par_slug(const Catalogue& c, std::string_view slug) {
  for (const auto& j : c)
    if (j.slug == slug) return j.port;
  return echec<Erreur::jeu_inconnu>();
}

std::expected<std::uint16_t, std::string> jeu_par_slug(std::string_view slug) {
  return jeu_par_slug(catalogue(), slug);
}

// The pointer aims into c and holds only while c is neither changed nor destroyed.
const Jeu* jeu_par_court(const Catalogue& c, std::string_view court) {
  for (const auto& j : c)
    if (j.court == court) return &j;
  return nullptr;
}

bool viewer_actif(const Jeu& jeu, std::string_view parametre, std::string_view route) {
  auto it = jeu.viewer.find(std::string(parametre));
  if (it == jeu.viewer.end()) return false;
  for (const auto& r : it->second)
    if (r == "*" || r == route) return true;
  return false;
}

// "*" has no special meaning here, unlike in viewer_actif.
bool route_sans_pseudo(const Jeu& jeu, std::string_view route) {
  for (const auto& r : jeu.sans_pseudo)
    if (r == route) return true;
  return false;
}

std::vector<std::uint16_t> ports_jeux(const Catalogue& c) {
  std::vector<std::uint16_t> ports;
  for (const auto& j : c) ports.push_back(j.port);
  return ports;
}

std::vector<std::string> chemins_overlay_api(const Catalogue& c) {
  std::vector<std::string> chemins;
  for (const auto& j : c) chemins.push_back(j.overlay_api);
  return chemins;
}

}  // namespace vxg

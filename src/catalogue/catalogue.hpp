#pragma once
// The built-in list of games: which slugs exist, which court and port each game has, which routes
// the relay lets through and where it completes the viewer's data.
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "erreurs/erreurs.hpp"

namespace vxg {

struct Jeu {
  std::string slug;
  std::string court;
  std::string nom;
  std::uint16_t port = 0;
  std::string overlay_api;
  std::vector<std::string> routes;
  std::map<std::string, std::vector<std::string>> viewer;  // parameter → routes ("*" = all)
  std::vector<std::string> sans_pseudo;
};

using Catalogue = std::vector<Jeu>;

// Strict reading: a missing required key, a key twice in one record, a wrong JSON type or a port
// outside 0..65535 makes the document unreadable.
std::expected<Catalogue, std::string> analyser_catalogue(std::string_view texte);

// The built-in catalogue, built on first use under a one-time guard; the program stops with
// "catalogue.json illisible" if the built-in document is malformed.
const Catalogue& catalogue();

// The built-in document's text (the same that the front end compiles in).
std::string_view texte_catalogue();

// The port of the first game with this slug (exact), or "Jeu inconnu".
std::expected<std::uint16_t, std::string> jeu_par_slug(const Catalogue& c, std::string_view slug);
std::expected<std::uint16_t, std::string> jeu_par_slug(std::string_view slug);
// The first game with this court (exact), or null.
const Jeu* jeu_par_court(const Catalogue& c, std::string_view court);
bool viewer_actif(const Jeu& jeu, std::string_view parametre, std::string_view route);
bool route_sans_pseudo(const Jeu& jeu, std::string_view route);
std::vector<std::uint16_t> ports_jeux(const Catalogue& c);
std::vector<std::string> chemins_overlay_api(const Catalogue& c);

}  // namespace vxg

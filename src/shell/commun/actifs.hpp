#pragma once
// The front end compiled into the program: every file of its production build, Brotli-compressed,
// keyed by its path under the application's origin.
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace vxg::shell {

struct Actif {
  std::string_view chemin;     // "/index.html", "/assets/…"
  std::string_view type;       // media type
  std::string_view compresse;  // Brotli stream
  std::size_t taille = 0;      // size once decompressed
};

// The table generated at build time, sorted by path.
std::span<const Actif> table_actifs();

const Actif* trouver_actif(std::span<const Actif> table, std::string_view chemin);

std::expected<std::string, std::string> decompresser(const Actif& actif);

struct ReponseActif {
  int statut = 200;
  std::string type;
  std::string corps;
  bool document = false;  // an HTML document: it gets the content security policy
};

// Answers a request for `chemin` (the URL's path, still percent-encoded): "/" is the index page,
// a path missing from the table is a 404.
ReponseActif servir_actif(std::span<const Actif> table, std::string_view chemin);

}  // namespace vxg::shell

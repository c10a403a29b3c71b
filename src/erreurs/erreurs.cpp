/*
 * Fills error texts at run time and exports the error table as JSON. Both walk a text with
 * longueur_variable, so they agree on what counts as a variable part.
 */
#include "erreurs/erreurs.hpp"

#include <nlohmann/json.hpp>

namespace vxg {

std::string remplir_erreur(std::string_view modele, std::span<const std::string_view> valeurs) {
  std::string texte;
  texte.reserve(modele.size());
  auto suivante = valeurs.begin();
  for (std::size_t i = 0; i < modele.size(); ++i) {
    // Values are copied in without being scanned, so a "{e}" inside one stays as it is; once they
    // run out, remaining variables stay literal.
    if (std::size_t l = longueur_variable(modele, i); l != 0 && suivante != valeurs.end()) {
      texte += *suivante++;
      i += l - 1;
    } else {
      texte += modele[i];
    }
  }
  return texte;
}

namespace {

constexpr std::string_view nom_genre(Genre g) {
  switch (g) {
    case Genre::code: return "code";
    case Genre::phrase: return "phrase";
    case Genre::diagnostic: return "diagnostic";
  }
  return "diagnostic";
}

}  // namespace

std::string table_erreurs_json() {
  nlohmann::ordered_json table = nlohmann::ordered_json::array();
  for (const EntreeErreur& e : table_erreurs) {
    nlohmann::ordered_json variables = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < e.texte.size(); ++i)
      if (std::size_t l = longueur_variable(e.texte, i)) {
        // For "{port}" l is 6, so substr keeps the 4 letters between the braces.
        variables.push_back(e.texte.substr(i + 1, l - 2));
        i += l - 1;
      }
    table.push_back({{"code", e.code}, {"genre", nom_genre(e.genre)}, {"texte", e.texte}, {"variables", variables}});
  }
  return table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vxg

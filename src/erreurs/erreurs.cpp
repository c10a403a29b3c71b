#include "erreurs/erreurs.hpp"

namespace vxg {

std::string remplir_erreur(std::string_view modele, std::initializer_list<std::string_view> valeurs) {
  std::string texte;
  texte.reserve(modele.size());
  auto suivante = valeurs.begin();
  for (std::size_t i = 0; i < modele.size(); ++i) {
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

void ajouter_chaine_json(std::string& sortie, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  sortie += '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      sortie += '\\';
      sortie += static_cast<char>(c);
    } else if (c == '\n') {
      sortie += "\\n";
    } else if (c < 0x20) {
      sortie += "\\u00";
      sortie += hex[c >> 4];
      sortie += hex[c & 15];
    } else {
      sortie += static_cast<char>(c);
    }
  }
  sortie += '"';
}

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
  std::string sortie = "[";
  for (const EntreeErreur& e : table_erreurs) {
    if (sortie.size() > 1) sortie += ',';
    sortie += "{\"code\":";
    ajouter_chaine_json(sortie, e.code);
    sortie += ",\"genre\":";
    ajouter_chaine_json(sortie, nom_genre(e.genre));
    sortie += ",\"texte\":";
    ajouter_chaine_json(sortie, e.texte);
    sortie += ",\"variables\":[";
    bool premiere = true;
    for (std::size_t i = 0; i < e.texte.size(); ++i)
      if (std::size_t l = longueur_variable(e.texte, i)) {
        if (!premiere) sortie += ',';
        premiere = false;
        ajouter_chaine_json(sortie, e.texte.substr(i + 1, l - 2));
        i += l - 1;
      }
    sortie += "]}";
  }
  return sortie + "]";
}

}  // namespace vxg

/*
 * Writes JSON text by appending to one string. Each member method has cle write the separator and
 * the name, adds its value and returns the object so that calls chain. The closing call hands the
 * text itself over, so it must come last and only once.
 */
#include "relais/json_ecrit.hpp"

#include <array>

namespace vxg::relais {

namespace {

// Bytes written as they are: all but the quote, the backslash and control characters.
constexpr auto tel_quel = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x100; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return t;
}();

}  // namespace

void ajouter_chaine_json(std::string& s, std::string_view texte) {
  static constexpr char hex[] = "0123456789abcdef";
  s.push_back('"');
  std::size_t debut = 0;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const auto c = static_cast<unsigned char>(texte[i]);
    if (tel_quel[c]) continue;
    // Copies the plain run that ends before this byte, then starts the next run after it.
    s.append(texte.data() + debut, i - debut);
    debut = i + 1;
    switch (c) {
      case '"': s += "\\\""; break;
      case '\\': s += "\\\\"; break;
      case '\b': s += "\\b"; break;
      case '\f': s += "\\f"; break;
      case '\n': s += "\\n"; break;
      case '\r': s += "\\r"; break;
      case '\t': s += "\\t"; break;
      default:
        s += "\\u00";
        s.push_back(hex[c >> 4]);
        s.push_back(hex[c & 0x0F]);
    }
  }
  s.append(texte.data() + debut, texte.size() - debut);
  s.push_back('"');
}

void ObjetJson::cle(std::string_view nom) {
  // The text starts as "{", so a length above 1 means a member precedes.
  if (texte_.size() > 1) texte_.push_back(',');
  ajouter_chaine_json(texte_, nom);
  texte_.push_back(':');
}

ObjetJson& ObjetJson::chaine(std::string_view nom, std::string_view valeur) {
  cle(nom);
  ajouter_chaine_json(texte_, valeur);
  return *this;
}

ObjetJson& ObjetJson::entier(std::string_view nom, std::int64_t valeur) {
  cle(nom);
  texte_ += std::to_string(valeur);
  return *this;
}

ObjetJson& ObjetJson::booleen(std::string_view nom, bool valeur) {
  cle(nom);
  texte_ += valeur ? "true" : "false";
  return *this;
}

// The value goes in unescaped: it must be complete JSON, or the whole text is spoilt.
ObjetJson& ObjetJson::brut(std::string_view nom, std::string_view json) {
  cle(nom);
  texte_ += json;
  return *this;
}

std::string ObjetJson::fin() {
  texte_.push_back('}');
  return std::move(texte_);
}

}  // namespace vxg::relais

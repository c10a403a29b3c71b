#pragma once
// Compact JSON written directly, for the texts the relay sends on every call: the same bytes as
// the JSON library's compact output, without building a document first.
#include <cstdint>
#include <string>
#include <string_view>

namespace vxg::relais {

// Appends `texte` (valid UTF-8) as a JSON string: quotes, backslash and control characters
// escaped, everything else as it is.
void ajouter_chaine_json(std::string& sortie, std::string_view texte);

// Builds one object member by member, in the order given.
class ObjetJson {
public:
  ObjetJson& chaine(std::string_view nom, std::string_view valeur);
  ObjetJson& entier(std::string_view nom, std::int64_t valeur);
  ObjetJson& booleen(std::string_view nom, bool valeur);
  ObjetJson& brut(std::string_view nom, std::string_view json);  // an already written value
  std::string fin();

  ObjetJson() { texte_.reserve(256); }

private:
  void cle(std::string_view nom);
  std::string texte_ = "{";  // reserved once: the relay's bodies and events are a few hundred bytes
};

}  // namespace vxg::relais

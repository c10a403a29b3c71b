#pragma once
// Strict JSON reading (RFC 8259) of a tool's body, kept only as far as the viewer search needs:
// objects with their members in ascending byte order of their names, strings decoded, numbers
// as text. Arrays are checked but not kept: the search never looks inside them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vxg::relais {

// Deeper nesting is refused rather than risking the stack; no tool sends anything near it.
inline constexpr std::size_t profondeur_max_json = 512;

struct ValeurJson {
  enum class Type : unsigned char { nul, booleen, nombre, chaine, tableau, objet };
  Type type = Type::nul;
  std::string texte;  // chaine: the decoded text; nombre: written as the JSON library writes it
  std::vector<std::pair<std::string, ValeurJson>> membres;  // objet: sorted by name, one per name (the last)

  // Declared here and defaulted in the source: clang with libstdc++ cannot judge a pair holding
  // this type while the type itself is still incomplete.
  ValeurJson();
  ~ValeurJson();
  ValeurJson(const ValeurJson&);
  ValeurJson(ValeurJson&&) noexcept;
  ValeurJson& operator=(const ValeurJson&);
  ValeurJson& operator=(ValeurJson&&) noexcept;

  bool est_objet() const { return type == Type::objet; }
};

// Nothing when the text is not one valid JSON value (surrounded by white space only).
std::optional<ValeurJson> lire_json(std::string_view texte);

}  // namespace vxg::relais

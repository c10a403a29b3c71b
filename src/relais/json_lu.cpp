/*
 * Reads one JSON text by recursive descent, with a single position that moves forward over a view
 * of the input. The dispatcher looks at the next byte, sets the value's type and calls the
 * matching reader, which checks the syntax and stores what is kept. Objects recurse through the
 * dispatcher and are sorted once complete; array elements are read into a scratch value and
 * dropped. A false from any reader climbs straight to the top, where the half-filled value is
 * discarded.
 */
#include "relais/json_lu.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "texte/hex.hpp"
#include "texte/utf8.hpp"

namespace vxg::relais {

ValeurJson::ValeurJson() = default;
ValeurJson::~ValeurJson() = default;
ValeurJson::ValeurJson(const ValeurJson&) = default;
ValeurJson::ValeurJson(ValeurJson&&) noexcept = default;
ValeurJson& ValeurJson::operator=(const ValeurJson&) = default;
ValeurJson& ValeurJson::operator=(ValeurJson&&) noexcept = default;

namespace {

// Bytes copied as they are inside a string: printable ASCII but the quote and the backslash.
constexpr auto ordinaire = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return t;
}();

class Lecteur {
public:
  explicit Lecteur(std::string_view t) : t_(t) {}

  bool document(ValeurJson& v) {
    espaces();
    if (!valeur(v, 0)) return false;
    espaces();
    // Anything left after the value and its white space refuses the text, as in "{} x".
    return i_ == t_.size();
  }

private:
  void espaces() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }

  bool mot(std::string_view m) {
    // substr stops at the end of the text, so a cut "tru" simply compares unequal.
    if (t_.substr(i_, m.size()) != m) return false;
    i_ += m.size();
    return true;
  }

  // The caller gives a value whose texte and membres are empty, since strings and members are
  // appended. For true and false only the type is kept, not which of the two was read.
  bool valeur(ValeurJson& v, std::size_t profondeur) {
    if (i_ >= t_.size()) return false;
    switch (t_[i_]) {
      case '{': v.type = ValeurJson::Type::objet; return objet(v, profondeur + 1);
      case '[': v.type = ValeurJson::Type::tableau; return tableau(profondeur + 1);
      case '"': v.type = ValeurJson::Type::chaine; return chaine(v.texte);
      case 't': v.type = ValeurJson::Type::booleen; return mot("true");
      case 'f': v.type = ValeurJson::Type::booleen; return mot("false");
      case 'n': v.type = ValeurJson::Type::nul; return mot("null");
      default: v.type = ValeurJson::Type::nombre; return nombre(v.texte);
    }
  }

  bool objet(ValeurJson& v, std::size_t profondeur) {
    // The outermost container has depth 1, so 512 nested levels are read and the 513th is refused.
    if (profondeur > profondeur_max_json) return false;
    ++i_;
    espaces();
    if (i_ < t_.size() && t_[i_] == '}') {
      ++i_;
      return true;
    }
    auto& membres = v.membres;
    membres.reserve(16);
    while (true) {
      espaces();
      // A comma leads back here, so a trailing one as in {"a":1,} is refused: the brace is not a
      // quote.
      if (i_ >= t_.size() || t_[i_] != '"') return false;
      // Read in place: only this member's own value is written while it is read.
      auto& membre = membres.emplace_back();
      if (!chaine(membre.first)) return false;
      espaces();
      if (i_ >= t_.size() || t_[i_] != ':') return false;
      ++i_;
      espaces();
      if (!valeur(membre.second, profondeur)) return false;
      espaces();
      if (i_ >= t_.size()) return false;
      if (t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (t_[i_] != '}') return false;
      ++i_;
      break;
    }
    ordonner(membres);
    return true;
  }

  // Byte order of names; for a name given twice the last value stands, as in the JSON library.
  // The order is found on indices, then each member moves once.
  static void ordonner(std::vector<std::pair<std::string, ValeurJson>>& membres) {
    const auto n = membres.size();
    bool deja = true;
    // The comparison is strict, so two equal neighbours also count as out of order and go through
    // the removal below.
    for (std::size_t k = 1; k < n && deja; ++k) deja = membres[k - 1].first < membres[k].first;
    if (deja) return;
    std::vector<std::uint32_t> ordre(n);
    for (std::size_t k = 0; k < n; ++k) ordre[k] = static_cast<std::uint32_t>(k);
    std::sort(ordre.begin(), ordre.end(), [&](std::uint32_t a, std::uint32_t b) {
      // std::sort does not keep the order of equal names, so the index decides: the later
      // duplicate comes last in its group.
      int c = membres[a].first.compare(membres[b].first);
      return c < 0 || (c == 0 && a < b);
    });
    std::vector<std::pair<std::string, ValeurJson>> tries;
    tries.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
      // Only the last of a group is moved. Names b, a, b at 0, 1, 2 give the order 1, 0, 2; index
      // 0 is skipped because 2 has the same name, which leaves a and the second b.
      if (k + 1 < n && membres[ordre[k + 1]].first == membres[ordre[k]].first) continue;
      tries.push_back(std::move(membres[ordre[k]]));
    }
    membres = std::move(tries);
  }

  bool tableau(std::size_t profondeur) {
    if (profondeur > profondeur_max_json) return false;
    ++i_;
    espaces();
    if (i_ < t_.size() && t_[i_] == ']') {
      ++i_;
      return true;
    }
    // One element serves the whole array. It is cleared on each turn because the string reader
    // appends: without that, the texts of all the elements would pile up.
    ValeurJson element;
    while (true) {
      espaces();
      element.texte.clear();
      element.membres.clear();
      if (!valeur(element, profondeur)) return false;
      espaces();
      if (i_ >= t_.size()) return false;
      if (t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (t_[i_] != ']') return false;
      ++i_;
      return true;
    }
  }

  // Reads exactly four digits, most significant first: 00e9 gives 0xE9. The position moves only
  // when all four are valid.
  bool quatre_hex(char32_t& p) {
    if (i_ + 4 > t_.size()) return false;
    p = 0;
    for (int k = 0; k < 4; ++k) {
      int h = texte::valeur_hex(t_[i_ + k]);
      if (h < 0) return false;
      p = (p << 4) | static_cast<char32_t>(h);
    }
    i_ += 4;
    return true;
  }

  bool chaine(std::string& sortie) {
    // Steps over the opening quote, which the caller has already seen.
    ++i_;
    while (true) {
      // Plain runs are copied at once.
      std::size_t debut = i_;
      while (i_ < t_.size() && ordinaire[static_cast<unsigned char>(t_[i_])]) ++i_;
      sortie.append(t_.data() + debut, i_ - debut);
      if (i_ >= t_.size()) return false;
      const auto c = static_cast<unsigned char>(t_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      // Control characters must be escaped in JSON, so a raw line break ends the reading.
      if (c < 0x20) return false;
      // A multi-byte sequence is copied whole once its length is known; a length of 0 refuses the
      // text.
      if (c >= 0x80) {
        std::size_t n = texte::longueur_sequence_utf8(t_.substr(i_));
        if (n == 0) return false;
        sortie.append(t_.data() + i_, n);
        i_ += n;
        continue;
      }
      // A backslash escape.
      if (++i_ >= t_.size()) return false;
      const char e = t_[i_++];
      switch (e) {
        case '"': sortie.push_back('"'); break;
        case '\\': sortie.push_back('\\'); break;
        case '/': sortie.push_back('/'); break;
        case 'b': sortie.push_back('\b'); break;
        case 'f': sortie.push_back('\f'); break;
        case 'n': sortie.push_back('\n'); break;
        case 'r': sortie.push_back('\r'); break;
        case 't': sortie.push_back('\t'); break;
        case 'u': {
          char32_t p = 0;
          if (!quatre_hex(p)) return false;
          if (p >= 0xDC00 && p <= 0xDFFF) return false;  // a low surrogate alone
          if (p >= 0xD800 && p <= 0xDBFF) {
            char32_t bas = 0;
            if (!mot("\\u") || !quatre_hex(bas) || bas < 0xDC00 || bas > 0xDFFF) return false;
            p = 0x10000 + ((p - 0xD800) << 10) + (bas - 0xDC00);
          }
          texte::ajouter_utf8(sortie, p);
          break;
        }
        default: return false;
      }
    }
  }

  bool chiffres() {
    std::size_t debut = i_;
    while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
    return i_ > debut;
  }

  bool nombre(std::string& sortie) {
    const std::size_t debut = i_;
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    if (i_ >= t_.size()) return false;
    // A leading zero stands alone: 012 stops after the 0, and the 1 left over is refused by
    // whoever asked for the value.
    if (t_[i_] == '0') {
      ++i_;
    } else if (!chiffres()) {
      return false;
    }
    bool entier = true;
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      entier = false;
      if (!chiffres()) return false;
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      entier = false;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (!chiffres()) return false;
    }
    const std::string_view litteral = t_.substr(debut, i_ - debut);
    // Integers are written back as their value; anything else the way the JSON library writes it
    // (shortest form, "1.0" for a whole float), so that both readings give the same text.
    if (entier) {
      // Signed is tried first, then unsigned for the values from 2^63 to 2^64 - 1. An integer too
      // large for both falls through to the library, which reads it as a double.
      std::int64_t s = 0;
      auto [p, e] = std::from_chars(litteral.data(), litteral.data() + litteral.size(), s);
      if (e == std::errc() && p == litteral.data() + litteral.size()) {
        sortie = std::to_string(s);
        return true;
      }
      std::uint64_t u = 0;
      auto [q, f] = std::from_chars(litteral.data(), litteral.data() + litteral.size(), u);
      if (f == std::errc() && q == litteral.data() + litteral.size()) {
        sortie = std::to_string(u);
        return true;
      }
    }
    // A number beyond the double range is not a number the JSON library accepts either.
    auto lu = nlohmann::json::parse(litteral, nullptr, false);
    if (lu.is_discarded()) return false;
    // The text can differ from the input: 1e2 is written as 100.0 and 0.50 as 0.5.
    sortie = lu.dump();
    return true;
  }

  // A view, not a copy: the text must outlive the reader.
  std::string_view t_;
  std::size_t i_ = 0;
};

}  // namespace

std::optional<ValeurJson> lire_json(std::string_view texte) {
  ValeurJson v;
  Lecteur l(texte);
  if (!l.document(v)) return std::nullopt;
  return v;
}

}  // namespace vxg::relais

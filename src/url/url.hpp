#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "url/hote.hpp"

namespace vxg::url {

// Path segments (already percent-encoded), or the single opaque path of "mailto:x" style URLs.
using Chemin = std::variant<std::vector<std::string>, std::string>;

// A parsed URL record. Texts are stored percent-encoded, exactly as href() writes them.
struct Url {
  std::string schema;
  std::string nom_utilisateur;
  std::string mot_de_passe;
  std::optional<Hote> hote;
  std::optional<std::uint16_t> numero_port;  // absent when written as the scheme's default
  Chemin chemin = std::vector<std::string>{};
  std::optional<std::string> requete;
  std::optional<std::string> fragment;

  bool est_special() const;
  bool a_chemin_opaque() const;

  std::string href() const;
  std::string origin() const;  // "scheme://host[:port]" or "null"

  std::string protocol() const;
  std::string username() const { return nom_utilisateur; }
  std::string password() const { return mot_de_passe; }
  std::string host() const;
  std::string hostname() const;
  std::string port() const;
  std::string pathname() const;
  std::string search() const;
  std::string hash() const;

  bool operator==(const Url&) const = default;
};

bool schema_special(std::string_view schema);
std::optional<std::uint16_t> port_par_defaut(std::string_view schema);

// Basic URL parser. `entree` is UTF-8 (ill-formed sequences read as U+FFFD); a relative
// reference needs `base`. The error is a short French reason.
std::expected<Url, std::string> analyser(std::string_view entree, const Url* base = nullptr);

}  // namespace vxg::url

#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

namespace vxg::url {

struct Domaine {
  std::string ascii;  // lower-case ASCII after domain to ASCII
  bool operator==(const Domaine&) const = default;
};
struct Ipv4 {
  std::uint32_t adresse = 0;
  bool operator==(const Ipv4&) const = default;
};
struct Ipv6 {
  std::array<std::uint16_t, 8> morceaux{};
  bool operator==(const Ipv6&) const = default;
};
// Host of a non-special URL, kept percent-encoded as written.
struct HoteOpaque {
  std::string texte;
  bool operator==(const HoteOpaque&) const = default;
};
// The empty host ("file:///x", "sc://?").
struct HoteVide {
  bool operator==(const HoteVide&) const = default;
};

using Hote = std::variant<Domaine, Ipv4, Ipv6, HoteOpaque, HoteVide>;

// Host parser: `entree` is UTF-8; `non_special` selects opaque hosts instead of domains.
std::expected<Hote, std::string> analyser_hote(std::string_view entree, bool non_special);

std::string serialiser_hote(const Hote& hote);

std::expected<Ipv4, std::string> analyser_ipv4(std::string_view entree);
std::expected<Ipv6, std::string> analyser_ipv6(std::string_view entree);
std::string serialiser_ipv4(const Ipv4& adresse);
std::string serialiser_ipv6(const Ipv6& adresse);

// True when the last dot-separated label looks numeric, so the whole name must be an IPv4 address.
bool finit_par_un_nombre(std::string_view domaine);

}  // namespace vxg::url

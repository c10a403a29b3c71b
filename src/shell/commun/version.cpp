/*
 * Orders two version strings by semantic versioning precedence, returning -1, 0 or 1, or an error
 * naming the one that cannot be read. Each string is first parsed strictly into three numbers and
 * a list of pre-release identifiers. The comparison then relies on that parsing and repeats none
 * of its checks.
 */
#include "shell/commun/version.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include "erreurs/erreurs.hpp"

namespace vxg::shell {
namespace {

struct Version {
  // Major, minor and patch, compared in that order.
  std::uint64_t noyau[3]{};
  // These are views into the text given to lire(), which must outlive the Version.
  std::vector<std::string_view> pre;  // pre-release identifiers
};

bool chiffres(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A numeric identifier: digits, no leading zero, fits in 64 bits.
std::optional<std::uint64_t> numerique(std::string_view s) {
  // Nineteen digits at most reach 9999999999999999999, below 2^64, so the loop cannot overflow.
  if (!chiffres(s) || (s.size() > 1 && s[0] == '0') || s.size() > 19) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) v = v * 10 + static_cast<std::uint64_t>(c - '0');
  return v;
}

bool identifiant(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
  return true;
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", which lets the callers refuse the empty
// one.
std::vector<std::string_view> decouper(std::string_view s, char sep) {
  std::vector<std::string_view> r;
  for (;;) {
    auto p = s.find(sep);
    r.push_back(s.substr(0, p));
    if (p == std::string_view::npos) return r;
    s.remove_prefix(p + 1);
  }
}

std::optional<Version> lire(std::string_view s) {
  // Build metadata goes first because it may hold a hyphen: in "1.0.0+a-b" there is no
  // pre-release. It is checked, then dropped, so it never affects the order.
  if (auto plus = s.find('+'); plus != std::string_view::npos) {
    for (auto id : decouper(s.substr(plus + 1), '.'))
      if (!identifiant(id)) return std::nullopt;
    s = s.substr(0, plus);
  }
  Version v;
  if (auto tiret = s.find('-'); tiret != std::string_view::npos) {
    v.pre = decouper(s.substr(tiret + 1), '.');
    // An all-digit identifier must also pass numerique(), so "rc.01" is refused.
    // comparer_versions() depends on this when it dereferences numerique() directly.
    for (auto id : v.pre)
      if (!identifiant(id) || (chiffres(id) && !numerique(id))) return std::nullopt;
    s = s.substr(0, tiret);
  }
  auto parties = decouper(s, '.');
  if (parties.size() != 3) return std::nullopt;
  for (int i = 0; i < 3; ++i) {
    auto n = numerique(parties[i]);
    if (!n) return std::nullopt;
    v.noyau[i] = *n;
  }
  return v;
}

int signe(auto a, auto b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

std::expected<int, std::string> comparer_versions(std::string_view a, std::string_view b) {
  auto va = lire(a);
  if (!va) return echec<Erreur::version_illisible>(a);
  auto vb = lire(b);
  if (!vb) return echec<Erreur::version_illisible>(b);
  for (int i = 0; i < 3; ++i)
    if (int s = signe(va->noyau[i], vb->noyau[i])) return s;
  // A release outranks its pre-releases.
  if (va->pre.empty() != vb->pre.empty()) return va->pre.empty() ? 1 : -1;
  if (va->pre.empty()) return 0;
  for (std::size_t i = 0; i < va->pre.size() && i < vb->pre.size(); ++i) {
    auto x = va->pre[i], y = vb->pre[i];
    bool nx = chiffres(x), ny = chiffres(y);
    if (nx && ny) {
      if (int s = signe(*numerique(x), *numerique(y))) return s;
    } else if (nx != ny) {
      return nx ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
    } else if (int s = signe(x, y)) {
      return s;
    }
  }
  // All shared identifiers are equal, so the longer list ranks higher: 1.0.0-rc comes before
  // 1.0.0-rc.1.
  return signe(va->pre.size(), vb->pre.size());
}

}  // namespace vxg::shell

/*
 * Decides which bytes of a file answer a GET, and computes the validators that guard a resumed
 * download. plage_demandee compares If-Range with the strings made by validateurs, then parses the
 * range; what it cannot parse falls back to the whole file.
 */
#include "plages.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace vxg::demo {
namespace {

std::optional<std::uint64_t> nombre(std::string_view s) {
  // 19 digits at most: the largest such number is below 2^64, so the sum cannot overflow.
  if (s.empty() || s.size() > 19) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

std::string hexa(std::uint64_t n) {
  // Sixteen hexadecimal digits for 64 bits, plus the final zero.
  char t[17];
  std::snprintf(t, sizeof t, "%llx", static_cast<unsigned long long>(n));
  return t;
}

}  // namespace

Validateurs validateurs(std::uint64_t taille, std::filesystem::file_time_type modifie) {
  const auto systeme = std::chrono::file_clock::to_sys(modifie);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(systeme.time_since_epoch()).count();
  const std::time_t secondes = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(systeme));
  std::tm utc{};
  gmtime_r(&secondes, &utc);
  char date[64];
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return {"\"" + hexa(taille) + "-" + hexa(static_cast<std::uint64_t>(nanos)) + "\"", date};
}

Plage plage_demandee(std::string_view range, std::string_view si_plage, const Validateurs& v, std::uint64_t taille) {
  const Plage entier{};
  if (range.empty()) return entier;
  if (!si_plage.empty() && si_plage != v.etag && si_plage != v.date) return entier;
  constexpr std::string_view unite = "bytes=";
  if (!range.starts_with(unite)) return entier;
  range.remove_prefix(unite.size());
  const auto tiret = range.find('-');
  if (tiret == std::string_view::npos || range.find(',') != std::string_view::npos) return entier;
  const auto a = range.substr(0, tiret);
  const auto b = range.substr(tiret + 1);
  if (a.empty()) {
    // The last n bytes.
    auto n = nombre(b);
    if (!n) return entier;
    // Also keeps taille - 1 below from wrapping on an empty file.
    if (*n == 0 || taille == 0) return {SortePlage::insatisfiable};
    // For 1000 bytes, "bytes=-200" gives 800 to 999 and "bytes=-5000" gives 0 to 999.
    return {SortePlage::partiel, taille > *n ? taille - *n : 0, taille - 1};
  }
  auto debut = nombre(a);
  // An open end such as "900-" becomes the maximum and is cut to the last byte below: 900 to 999
  // for 1000 bytes.
  auto fin = b.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : nombre(b);
  if (!debut || !fin || *fin < *debut) return entier;
  // An empty file always stops here, so taille - 1 cannot wrap.
  if (*debut >= taille) return {SortePlage::insatisfiable};
  return {SortePlage::partiel, *debut, std::min(*fin, taille - 1)};
}

}  // namespace vxg::demo

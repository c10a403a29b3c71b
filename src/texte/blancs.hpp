#pragma once
// White space as Unicode defines it (the White_Space property): what trimming and word splitting
// skip in text typed by people; and HTTP's own, narrower white space.
#include <string_view>

namespace vxg::texte {

constexpr bool est_blanc(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// A raw header line keeps its CR LF; a value already cut out of one has none.
enum class FinDeLigne { gardee, retiree };

// HTTP's optional white space (space, tab) trimmed at both ends; with FinDeLigne::retiree, the CR and
// LF that end a raw header line go as well, mixed with that white space in any order.
constexpr std::string_view rogner_http(std::string_view s, FinDeLigne fin = FinDeLigne::gardee) {
  const auto blanc = [](char c) { return c == ' ' || c == '\t'; };
  const auto blanc_final = [&](char c) { return blanc(c) || (fin == FinDeLigne::retiree && (c == '\r' || c == '\n')); };
  while (!s.empty() && blanc(s.front())) s.remove_prefix(1);
  while (!s.empty() && blanc_final(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace vxg::texte

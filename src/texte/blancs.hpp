#pragma once
// White space as Unicode defines it (the White_Space property): what trimming and word splitting
// skip in text typed by people.

namespace vxg::texte {

constexpr bool est_blanc(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace vxg::texte

#pragma once
// Hexadecimal digits as the protocols write them: 0-9, a-f, A-F, nothing else (no full-width
// digits, no sign).

namespace vxg::texte {

// The value of one hexadecimal digit, or -1 for any other character.
constexpr int valeur_hex(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

// A byte given as `char` (signed or not): bytes above 0x7F are never digits.
constexpr int valeur_hex(char c) { return valeur_hex(static_cast<char32_t>(static_cast<unsigned char>(c))); }

}  // namespace vxg::texte

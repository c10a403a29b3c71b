/*
 * Folds case byte by byte on A to Z alone, independent of the locale, so the bytes of multi-byte
 * UTF-8 characters compare and copy unchanged.
 */
#include "texte/casse.hpp"

namespace vxg::texte {
namespace {

char minuscule(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool egal_sans_casse_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (minuscule(a[i]) != minuscule(b[i])) return false;
  return true;
}

std::string minuscules_ascii(std::string_view texte) {
  std::string s(texte);
  for (char& c : s) c = minuscule(c);
  return s;
}

}  // namespace vxg::texte

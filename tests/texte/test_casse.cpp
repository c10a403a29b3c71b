/*
 * Checks that case-insensitive comparison and lowercasing touch only the ASCII letters, leaving
 * punctuation and bytes above 0x7F as they are.
 */
#include <gtest/gtest.h>

#include "texte/casse.hpp"

namespace vxg::texte {
namespace {

TEST(Casse, ComparaisonSansCasseAscii) {
  struct Cas {
    std::string_view a, b;
    bool egal;
  };
  const Cas table[] = {
      {"", "", true},
      {"Content-Length", "content-length", true},
      {"LOCALHOST", "localhost", true},
      {"abc", "abd", false},
      {"abc", "abcd", false},
      {"[", "{", false},  // 0x5B and 0x7B differ by the case bit but are not letters
      {"@", "`", false},
      {"\xC3\x89", "\xC3\xA9", false},  // only A-Z fold
      {"\xC9", "\xE9", false},
  };
  for (const auto& c : table) {
    EXPECT_EQ(egal_sans_casse_ascii(c.a, c.b), c.egal) << c.a << " / " << c.b;
    // Swapped arguments must give the same answer, which matters for "abc" against "abcd", where
    // either side may be the shorter.
    EXPECT_EQ(egal_sans_casse_ascii(c.b, c.a), c.egal) << c.b << " / " << c.a;
  }
}

TEST(Casse, MinusculesAscii) {
  EXPECT_EQ(minuscules_ascii("Transfer-ENCODING: Chunked"), "transfer-encoding: chunked");
  // "@", "[", "`" and "{" are the immediate neighbours of the two letter ranges.
  EXPECT_EQ(minuscules_ascii("AZ@[`{\xC3\x89"), "az@[`{\xC3\x89");
  EXPECT_EQ(minuscules_ascii(""), "");
}

}  // namespace
}  // namespace vxg::texte

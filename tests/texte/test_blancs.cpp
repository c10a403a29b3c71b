#include <gtest/gtest.h>

#include "texte/blancs.hpp"

namespace vxg::texte {
namespace {

TEST(Blancs, EspacesUnicode) {
  for (char32_t c : {0x09, 0x0A, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000})
    EXPECT_TRUE(est_blanc(c)) << std::hex << static_cast<std::uint32_t>(c);
  // Look-alikes that are not white space: trimming them would change a pseudo or an address.
  for (char32_t c : {0x00, 0x08, 0x0E, 0x1F, 0x21, 0x84, 0x180E, 0x200B, 0x200C, 0x2060, 0xFEFF, 0x3001})
    EXPECT_FALSE(est_blanc(c)) << std::hex << static_cast<std::uint32_t>(c);
}

TEST(Blancs, RognerHttp) {
  struct Cas {
    std::string_view entree, valeur, ligne;  // trimmed as a value, then as a raw header line
  };
  const Cas table[] = {
      {"", "", ""},
      {" \t text/html \t", "text/html", "text/html"},
      {"a b", "a b", "a b"},
      {" x\r\n", "x\r\n", "x"},
      {"x \r \n\t", "x \r \n", "x"},
      {"\r\nx", "\r\nx", "\r\nx"},  // CR LF go only at the end of a line
      {"\vx\f", "\vx\f", "\vx\f"},  // Unicode white space that HTTP's is not
      {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
      {" \t\r\n", "\r\n", ""},
  };
  for (const auto& c : table) {
    EXPECT_EQ(rogner_http(c.entree), c.valeur) << testing::PrintToString(c.entree);
    EXPECT_EQ(rogner_http(c.entree, FinDeLigne::retiree), c.ligne) << testing::PrintToString(c.entree);
  }
}

}  // namespace
}  // namespace vxg::texte

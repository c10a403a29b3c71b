#include <gtest/gtest.h>

#include "texte/pourcent.hpp"

namespace vxg::texte {
namespace {

TEST(Pourcent, DecodageDansLesDeuxLectures) {
  struct Cas {
    std::string entree;
    std::string garde;   // a path or a host: "+" is itself
    std::string espace;  // a form: "+" is a space
  };
  const Cas table[] = {
      {"", "", ""},
      {"%41%4a%4A", "AJJ", "AJJ"},
      {"+", "+", " "},
      {"a+b+", "a+b+", "a b "},
      {"%2B", "+", "+"},  // an encoded "+" stays a "+" in a form
      {"%20", " ", " "},
      {"%zz", "%zz", "%zz"},
      {"%4", "%4", "%4"},
      {"%4g", "%4g", "%4g"},
      {"%g4", "%g4", "%g4"},
      {"%", "%", "%"},
      {"a%", "a%", "a%"},
      {"%%41", "%A", "%A"},
      {"%%+", "%%+", "%% "},
      {"%+41", "%+41", "% 41"},
      {"x%41", "xA", "xA"},
      {"%C3%A9", "\xC3\xA9", "\xC3\xA9"},
      {"%FF%fe", "\xFF\xFE", "\xFF\xFE"},
      {"%00", std::string(1, '\0'), std::string(1, '\0')},
      {"%\xC1\xA0", "%\xC1\xA0", "%\xC1\xA0"},  // bytes above 0x7F are not digits
      {"\xC3\xA9+%", "\xC3\xA9+%", "\xC3\xA9 %"},
  };
  for (const auto& c : table) {
    EXPECT_EQ(decoder_pourcent(c.entree), c.garde) << "« " << c.entree << " »";
    EXPECT_EQ(decoder_pourcent(c.entree, Plus::garde), c.garde) << "« " << c.entree << " »";
    EXPECT_EQ(decoder_pourcent(c.entree, Plus::espace), c.espace) << "« " << c.entree << " »";
  }
}

}  // namespace
}  // namespace vxg::texte

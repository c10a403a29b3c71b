// application/x-www-form-urlencoded parsing and serialisation.
#include <gtest/gtest.h>

#include "url/formulaire.hpp"

namespace {

using vxg::url::Paires;

TEST(Formulaire, analyse) {
  const std::pair<std::string, Paires> table[] = {
      {"", {}},
      {"a=b&c=d", {{"a", "b"}, {"c", "d"}}},
      {"a=b=c", {{"a", "b=c"}}},
      {"&&a&", {{"a", ""}}},
      {"=x", {{"", "x"}}},
      {"a=", {{"a", ""}}},
      {"a+b=c+d%20e", {{"a b", "c d e"}}},
      {"%41=%2B%26", {{"A", "+&"}}},
      {"a=%C3%A9", {{"a", "\xC3\xA9"}}},
      {"a=%FF", {{"a", "\xEF\xBF\xBD"}}},        // bad UTF-8 after decoding becomes U+FFFD
      {"%EF%BB%BFa=1", {{"\xEF\xBB\xBF" "a", "1"}}},  // a byte order mark is kept
      {"a=%zz&a=2", {{"a", "%zz"}, {"a", "2"}}},  // repeated names keep their order
  };
  for (const auto& [entree, attendu] : table)
    EXPECT_EQ(vxg::url::analyser_formulaire(entree), attendu) << "entrée « " << entree << " »";
}

TEST(Formulaire, serialisation) {
  const std::pair<Paires, std::string> table[] = {
      {{}, ""},
      {{{"a b", "c&d"}}, "a+b=c%26d"},
      {{{"", ""}, {"x", ""}}, "=&x="},
      {{{"\xC3\xA9", "*-._~"}}, "%C3%A9=*-._%7E"},
      {{{"k", "a+b=c/d?e#f"}}, "k=a%2Bb%3Dc%2Fd%3Fe%23f"},
      {{{"k", "\xFF"}}, "k=%EF%BF%BD"},
  };
  for (const auto& [paires, attendu] : table) EXPECT_EQ(vxg::url::serialiser_formulaire(paires), attendu);
}

TEST(Formulaire, aller_retour) {
  std::string tout_ascii;
  for (char c = 0x20; c < 0x7F; ++c) tout_ascii.push_back(c);
  const Paires paires = {{tout_ascii, tout_ascii + "\xE2\x82\xAC"}, {"", "="}, {"&", ""}};
  EXPECT_EQ(vxg::url::analyser_formulaire(vxg::url::serialiser_formulaire(paires)), paires);
}

}  // namespace

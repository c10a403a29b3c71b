/*
 * Checks the text helpers against fixed tables, then against seeded random strings that replay
 * identically on each run. Repair is tied to the validator, and paires_formulaire must return the
 * same pairs as url::analyser_formulaire, so a change in how one decodes has to be matched in the
 * other.
 */
#include <gtest/gtest.h>

#include <random>

#include "relais/texte.hpp"
#include "texte/utf8.hpp"
#include "url/formulaire.hpp"

namespace vxg::relais {
namespace {

TEST(Texte, RemplacementUtf8) {
  // One U+FFFD per ill-formed run, as the address parser repairs text.
  const std::string r = "\xEF\xBF\xBD";
  // A cut-off but so far legal prefix such as E2 82 collapses to one mark, while ED A0 80 gives
  // three because A0 may not follow ED.
  const std::pair<std::string, std::string> cas[] = {
      {"", ""}, {"abc", "abc"}, {"é", "é"}, {"\xC3", r}, {"\xFF", r}, {"a\xE2\x82", "a" + r},
      {"\xED\xA0\x80", r + r + r}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, {"\xF4\x90\x80\x80", r + r + r + r},
      {"\xE0\x80\xAF", r + r + r}, {"\xC0\xAF", r + r}, {"x\xF0\x9F\x98", "x" + r}};
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(texte::reparer_utf8(entree), attendu) << entree;
  std::mt19937 hasard(99);
  for (int i = 0; i < 2000; ++i) {
    std::string s(1 + hasard() % 12, '\0');
    // About three bytes in four land at 0x80 or above, which makes broken sequences frequent.
    for (char& c : s) c = static_cast<char>(hasard() % 2 ? 0x80 + hasard() % 0x80 : hasard() % 0x100);
    const std::string repare = texte::reparer_utf8(s);
    ASSERT_TRUE(texte::est_utf8_valide(repare)) << s;
    // Repair must change invalid text and leave valid text alone.
    EXPECT_EQ(texte::est_utf8_valide(s), repare == s) << s;
  }
}

TEST(Texte, FormulaireCommeLAnalyseurDAdresses) {
  const std::string cas[] = {"", "a=1&b=2", "a", "&&a=&=b&", "nickname=Luna%20B&coins=5", "x=%zz%4", "x=%C3%A9+%2B",
                             "%FF=%C3", "a=b=c", "k=%41%4a%4A", "%", "%%41", "+=+"};
  for (const auto& c : cas) EXPECT_EQ(paires_formulaire(c), url::analyser_formulaire(c)) << c;
  std::mt19937 hasard(7);
  const std::string alphabet = "ab=&+%0F9cC\xC3\xA9\xFF ";
  for (int i = 0; i < 3000; ++i) {
    std::string s(hasard() % 16, 'a');
    for (char& c : s) c = alphabet[hasard() % alphabet.size()];
    ASSERT_EQ(paires_formulaire(s), url::analyser_formulaire(s)) << s;
  }
  EXPECT_EQ(premiere_valeur_formulaire("a=1&fx=bo%6Dbe&fx=2", "fx"), "bombe");
  // Keys are decoded before comparison, and a key without = yields an empty value, distinct from
  // nullopt for an absent key.
  EXPECT_EQ(premiere_valeur_formulaire("a=1&f%78", "fx"), "");
  EXPECT_EQ(premiere_valeur_formulaire("a=1", "fx"), std::nullopt);
}

TEST(Texte, MotsRognerCaracteres) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(mots("  GET \t /x\u00a0HTTP/1.1  "), (V{"GET", "/x", "HTTP/1.1"}));
  EXPECT_EQ(mots(""), V{});
  EXPECT_EQ(rogner("\u3000 é \n"), "é");
  EXPECT_EQ(premiers_caracteres("aéb😀c", 4), "aéb😀");
  EXPECT_EQ(premiers_caracteres("ab", 5), "ab");
  EXPECT_EQ(encoder_non_reserves("a b/é~"), "a%20b%2F%C3%A9~");
}

}  // namespace
}  // namespace vxg::relais

/*
 * Checks UTF-8 validation, two styles of repair, reading of the leading sequence, decoding and
 * encoding. Hand-written cases fix the results at the edges of the encoding, and a shared table
 * runs the same bytes through validation and both repairs. A last test feeds generated bytes to
 * these functions and checks that their answers agree.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "texte/utf8.hpp"

namespace vxg::texte {
namespace {

// Must stay defined before the table below, which concatenates it: both are built at start-up in
// the order they appear.
const std::string F = "\xEF\xBF\xBD";  // U+FFFD

struct Cas {
  std::string octets;
  bool valide;
  std::string repare;           // one U+FFFD per maximal ill-formed subpart
  std::string repare_par_octet;  // one U+FFFD per byte that starts no well-formed sequence
};

// The repairs differ only on a sequence that begins well and is cut short: E2 82 is one subpart
// but two bytes, hence one mark against two. In E0 80 AF, 80 cannot follow E0, so each byte stands
// alone and both give three. Literals are split before "A" because it would otherwise be read as
// another hex digit of the escape.
const Cas cas[] = {
    {"", true, "", ""},
    {"abc", true, "abc", "abc"},
    {"\xC3\xA9", true, "\xC3\xA9", "\xC3\xA9"},
    {"\xE2\x82\xAC", true, "\xE2\x82\xAC", "\xE2\x82\xAC"},
    {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"\xED\x9F\xBF\xEE\x80\x80", true, "\xED\x9F\xBF\xEE\x80\x80", "\xED\x9F\xBF\xEE\x80\x80"},  // around surrogates
    {"\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},                          // U+10FFFF
    {"\xC3", false, F, F},
    {"a\xE2\x82", false, "a" + F, "a" + F + F},
    {"\xE2\x82" "A", false, F + "A", F + F + "A"},
    {"x\xF0\x9F\x98", false, "x" + F, "x" + F + F + F},
    {"\xE2\x82\xE2\x82\xAC", false, F + "\xE2\x82\xAC", F + F + "\xE2\x82\xAC"},
    {"\xF0\x9F\x98\x80\xF0\x9F", false, "\xF0\x9F\x98\x80" + F, "\xF0\x9F\x98\x80" + F + F},
    {"\xC3\x28", false, F + "(", F + "("},
    {"\x80", false, F, F},
    {"\xFF\xFE", false, F + F, F + F},
    {"\xC0\xAF", false, F + F, F + F},                          // overlong, two bytes
    {"\xC1\xBF", false, F + F, F + F},
    {"\xE0\x80\xAF", false, F + F + F, F + F + F},              // overlong, three bytes
    {"\xF0\x8F\xBF\xBF", false, F + F + F + F, F + F + F + F},  // overlong, four bytes
    {"\xED\xA0\x80", false, F + F + F, F + F + F},              // surrogate
    {"\xED\xBF\xBF", false, F + F + F, F + F + F},
    {"\xF4\x90\x80\x80", false, F + F + F + F, F + F + F + F},  // above U+10FFFF
    {"\xF5\x80\x80\x80", false, F + F + F + F, F + F + F + F},
    {"\xF8\x88\x80\x80\x80", false, F + F + F + F + F, F + F + F + F + F},
};

TEST(Utf8, ValidationEtReparation) {
  for (const auto& c : cas) {
    EXPECT_EQ(est_utf8_valide(c.octets), c.valide) << testing::PrintToString(c.octets);
    EXPECT_EQ(reparer_utf8(c.octets), c.repare) << testing::PrintToString(c.octets);
    EXPECT_EQ(reparer_utf8_par_octet(c.octets), c.repare_par_octet) << testing::PrintToString(c.octets);
  }
}

// Only the head counts: bytes after a complete sequence are ignored, and 0 means empty input or a
// head that is cut short or ill-formed.
TEST(Utf8, LongueurDeLaSequenceEnTete) {
  const std::pair<std::string, std::size_t> table[] = {
      {"", 0}, {"ab", 1}, {"\xC3\xA9z", 2}, {"\xE2\x82\xAC", 3}, {"\xF0\x9F\x98\x80\x80", 4},
      {"\xE2\x82", 0}, {"\xE0\x9F\x80", 0}, {"\xED\xA0\x80", 0}, {"\xF4\x90\x80\x80", 0}, {"\x80", 0}, {"\xC1\x81", 0},
  };
  for (const auto& [octets, n] : table) EXPECT_EQ(longueur_sequence_utf8(octets), n) << testing::PrintToString(octets);
}

TEST(Utf8, LectureDuPointEnTete) {
  const std::pair<std::string, std::optional<PointUtf8>> table[] = {
      {"a\xC3\xA9", PointUtf8{U'a', 1}},
      {"\xC3\xA9" "a", PointUtf8{0xE9, 2}},
      {"\xE3\x80\x80", PointUtf8{0x3000, 3}},
      {"\xF4\x8F\xBF\xBF", PointUtf8{0x10FFFF, 4}},
      {"", std::nullopt},
      {"\xE3\x80", std::nullopt},
      {"\xED\xB0\x80", std::nullopt},
      {"\xC0\xA0", std::nullopt},
  };
  for (const auto& [octets, attendu] : table) {
    const auto lu = lire_point_utf8(octets);
    // Stops the test here if just one side has a value, so the reads below never dereference an
    // empty optional.
    ASSERT_EQ(lu.has_value(), attendu.has_value()) << testing::PrintToString(octets);
    if (!lu) continue;
    EXPECT_EQ(static_cast<std::uint32_t>(lu->point), static_cast<std::uint32_t>(attendu->point)) << testing::PrintToString(octets);
    EXPECT_EQ(lu->longueur, attendu->longueur) << testing::PrintToString(octets);
  }
}

TEST(Utf8, DecodageEtEncodage) {
  EXPECT_EQ(decoder_utf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"a\u00E9\u20AC\U0001F600");
  // Decoding marks errors per maximal subpart: E2 82 gives one U+FFFD, while the surrogate ED A0
  // 80 gives three.
  EXPECT_EQ(decoder_utf8("\xE2\x82" "A\xED\xA0\x80"), U"\uFFFDA\uFFFD\uFFFD\uFFFD");
  // The points on either side of each change in encoded length, from one byte to four, and the
  // last code point.
  const std::pair<char32_t, std::string> bornes[] = {
      {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [point, octets] : bornes) {
    // The initial "x" shows that the encoder appends and keeps what the string already held.
    std::string sortie = "x";
    ajouter_utf8(sortie, point);
    EXPECT_EQ(sortie, "x" + octets) << std::hex << static_cast<std::uint32_t>(point);
    EXPECT_EQ(decoder_utf8(octets), std::u32string(1, point));
  }
}

// On arbitrary bytes the three readings agree with each other: the repaired text is valid, equal
// to the input exactly when the input is valid, and decoding then encoding gives the same text.
TEST(Utf8, LesLecturesConcordentSurDesOctetsQuelconques) {
  // The fixed seed and the plain modulo give the same strings on each run, with lengths from 0 to
  // 9.
  std::mt19937 hasard(2024);
  for (int i = 0; i < 5000; ++i) {
    std::string s(hasard() % 10, '\0');
    // Two draws in three pick a byte from 0x80 to 0xFF, the rest any byte. Uniform bytes would be
    // half ASCII and form fewer multi-byte sequences, whole or broken.
    for (char& c : s) c = static_cast<char>(hasard() % 3 ? 0x80 + hasard() % 0x80 : hasard() % 0x100);
    const std::string repare = reparer_utf8(s);
    ASSERT_TRUE(est_utf8_valide(repare)) << testing::PrintToString(s);
    ASSERT_TRUE(est_utf8_valide(reparer_utf8_par_octet(s))) << testing::PrintToString(s);
    ASSERT_EQ(repare == s, est_utf8_valide(s)) << testing::PrintToString(s);
    ASSERT_EQ(reparer_utf8_par_octet(s) == s, est_utf8_valide(s)) << testing::PrintToString(s);
    // Compared with the subpart repair only, since the per-byte one may put in more marks, as for
    // a lone E2 82.
    ASSERT_EQ(encoder_utf8(decoder_utf8(s)), repare) << testing::PrintToString(s);
  }
}

}  // namespace
}  // namespace vxg::texte

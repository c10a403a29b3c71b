/*
 * Holds the relay's JSON reader to the verdicts of the JSON library, first on a fixed list of
 * documents, then on thousands of random mutations. Between the two, it checks how an object's
 * members are sorted, how repeated keys are settled and how deep nesting may go.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "relais/json_lu.hpp"

namespace vxg::relais {
namespace {

// Whatever the JSON library accepts, the relay's reader accepts, and the other way round; for
// numbers both give the same text.
TEST(LireJson, MemeVerdictQueLaBibliothequeJson) {
  const char* documents[] = {
      "{}", "[]", "0", "-0", "1.5", "-1.5e-3", "1E2", "1e400", "-", "01", "1.", ".5", "1e", "1e+", "+1",
      "12345678901234567890", "123456789012345678901234567890", "-9223372036854775808", "-9223372036854775809",
      "true", "false", "null", "tru", "nul", "True", "\"a\"", "\"\\u00e9\"", "\"\\ud83d\\ude00\"", "\"\\ud83d\"",
      "\"\\ude00\"", "\"\\ud83dx\"", "\"\\x\"", "\"\\/\"", "\"a\tb\"", "\"\x01\"", "\"\xC3\xA9\"", "\"\xC3\"", "\"\xFF\"",
      "\"\xED\xA0\x80\"", "\"\xF0\x9F\x98\x80\"", "\"\xE0\x80\xAF\"", "\"\xF4\x90\x80\x80\"", "{\"a\":1,}", "[1,]",
      "{\"a\" 1}", "{a:1}", "{\"a\":1 \"b\":2}", "[1 2]", " \t\r\n{}\n ", "{} {}", "{}x", "", " ", "[[[]]]",
      "{\"a\":[1,{\"b\":[]}],\"c\":{\"d\":null}}", "\"unterminated", "[\"a\",\"b\"", "{\"a\":}", "1.0e+5",
      "-0.0", "0e0", "1E-400", "\"\\u0000\"", "[-]", "[0x1]", "[NaN]", "[Infinity]",
  };
  for (const char* d : documents) {
    auto nous = lire_json(d);
    // With exceptions turned off, the library returns a discarded value for a bad document, so
    // both verdicts compare as booleans.
    auto eux = nlohmann::json::parse(d, nullptr, false);
    EXPECT_EQ(nous.has_value(), !eux.is_discarded()) << '"' << d << '"';
    if (nous && eux.is_number()) {
      // Numbers are compared as the library rewrites them, not as they were typed: 1E2 has to read
      // back as 100.0.
      EXPECT_EQ(nous->texte, eux.dump()) << d;
    }
    if (nous && eux.is_string()) {
      EXPECT_EQ(nous->texte, eux.get<std::string>()) << d;
    }
  }
}

// Members are sorted by their bytes, capitals before small letters and é last. Of the two b
// members the last one wins, so the fourth member holds 3.
TEST(LireJson, MembresTriesEtDernierDoublon) {
  auto v = lire_json(R"({"b":1,"B":2,"a":{"z":"x","y":"\"q\""},"b":3,"é":4,"A":5})");
  ASSERT_TRUE(v && v->est_objet());
  std::vector<std::string> noms;
  for (const auto& [n, m] : v->membres) noms.push_back(n);
  EXPECT_EQ(noms, (std::vector<std::string>{"A", "B", "a", "b", "é"}));
  EXPECT_EQ(v->membres[3].second.texte, "3");
  const auto& a = v->membres[2].second;
  ASSERT_TRUE(a.est_objet());
  EXPECT_EQ(a.membres[0].first, "y");
  EXPECT_EQ(a.membres[0].second.texte, "\"q\"");
}

TEST(LireJson, GrandObjetAvecRepetitions) {
  std::string d = "{";
  // The keys run from k99 down to k50 twice, so each is repeated with a value 50 higher: k99 is 0,
  // then 50. With a added last, 51 members must remain, a being first.
  for (int i = 0; i < 100; ++i) d += "\"k" + std::to_string(99 - i % 50) + "\":" + std::to_string(i) + ",";
  d += "\"a\":0}";
  auto nous = lire_json(d);
  auto eux = nlohmann::json::parse(d);
  ASSERT_TRUE(nous);
  ASSERT_EQ(nous->membres.size(), eux.size());
  std::size_t k = 0;
  for (auto it = eux.begin(); it != eux.end(); ++it, ++k) {
    EXPECT_EQ(nous->membres[k].first, it.key());
    EXPECT_EQ(nous->membres[k].second.texte, it.value().dump());
  }
}

TEST(LireJson, ProfondeurBornee) {
  // Nesting exactly as deep as the limit is accepted; one more level is refused.
  std::string profond = std::string(profondeur_max_json, '[') + std::string(profondeur_max_json, ']');
  EXPECT_TRUE(lire_json(profond));
  std::string trop = "[" + profond + "]";
  EXPECT_FALSE(lire_json(trop));
  EXPECT_FALSE(lire_json(std::string(65536, '[')));  // a hostile body ends quickly, without a crash
}

// Random mutations of a tool's body: the verdicts stay the same as the library's.
TEST(LireJson, MutationsAleatoires) {
  const std::string base =
      R"({"uniqueId":"luna_7","nickname":"Lu\u006ea","n":[1,2.5e3,-0],"o":{"t":true,"f":false,"z":null},"s":"é😀"})";
  // The fixed seed replays the same 3000 documents on every run, so a failure can be reproduced.
  std::mt19937 hasard(1234);
  const std::string alphabet = "{}[]\":,.-+eE0123456789tfnul\\ \t\x01\xC3\xA9\xFF";
  for (int i = 0; i < 3000; ++i) {
    std::string d = base;
    // One to three changes per document; the base is far longer than that, so d never becomes
    // empty and the modulo below stays valid.
    int changements = 1 + static_cast<int>(hasard() % 3);
    for (int k = 0; k < changements; ++k) {
      std::size_t pos = hasard() % d.size();
      // Each change removes, inserts or replaces a single byte, which can also split a UTF-8
      // character and put the checking of encodings to the test.
      switch (hasard() % 3) {
        case 0: d.erase(pos, 1); break;
        case 1: d.insert(pos, 1, alphabet[hasard() % alphabet.size()]); break;
        default: d[pos] = alphabet[hasard() % alphabet.size()]; break;
      }
    }
    auto eux = nlohmann::json::parse(d, nullptr, false);
    ASSERT_EQ(lire_json(d).has_value(), !eux.is_discarded()) << d;
  }
}

}  // namespace
}  // namespace vxg::relais

/*
 * Compares the relay's own JSON writer with the JSON library on escapes, control characters and a
 * whole journal event.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "relais/journal.hpp"
#include "relais/json_ecrit.hpp"

namespace vxg::relais {
namespace {

// The hand-written JSON is byte for byte what the JSON library writes for the same values.
TEST(JsonEcrit, CommeLaBibliothequeJson) {
  // The explicit length of 3 keeps the zero byte, which would otherwise end the string.
  const std::string textes[] = {"", "simple", "quote \" and \\ backslash", "a/b", "\b\f\n\r\t", std::string("\0\x01\x1f", 3),
                                "\x7f", "é😀", "jeu fermé", "</script>"};
  for (const auto& t : textes) {
    std::string nous;
    ajouter_chaine_json(nous, t);
    EXPECT_EQ(nous, nlohmann::json(t).dump()) << t;
  }
  // Keys stay in the order of the calls, and brut() inserts its text unescaped.
  EXPECT_EQ(ObjetJson().chaine("b", "x").entier("a", -5).booleen("c", false).brut("d", "[1]").fin(),
            R"({"b":"x","a":-5,"c":false,"d":[1]})");
  EXPECT_EQ(ObjetJson().fin(), "{}");
}

TEST(JsonEcrit, EvenementCommeLEntreeOrdonnee) {
  // No origin is given, so neither text may contain that key.
  EntreeJournal e{1797405314247, "kestrad", "bo\"mbe", "Lu\nna", "TikFinity", "POST", true, ""};
  EXPECT_EQ(texte_evenement(e), entree_evenement(e).dump());
}

}  // namespace
}  // namespace vxg::relais

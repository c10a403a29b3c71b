/*
 * Exercises the path from an incoming webhook call to a completed local route. A body, content
 * type and user agent become a viewer record, and that record then fills in the query of the
 * route. Template detection and field search are checked first on their own, since the same rules
 * show up again in the two later stages. The infos helper builds both the expected records of the
 * extraction table and several inputs of the completion table, so one field order serves both.
 * Rows do not depend on each other.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "relais/viewer.hpp"

namespace vxg::relais {
namespace {

using namespace std::string_view_literals;

// Blank text counts as a template too, so a single test covers a missing value and a placeholder
// that was left unfilled.
TEST(EstGabarit, Formes) {
  struct Cas {
    const char* texte;
    bool attendu;
  };
  // Bracketed forms need both ends, so {open and a{b} fail. The percent form needs something
  // between its signs and no further percent inside: %x% passes, %% and %a%b% do not. A leading $
  // is enough, even alone. Surrounding space is ignored, including U+00A0 and U+3000.
  const Cas cas[] = {
      {"", true},          {"   \t ", true},      {"{nickname}", true}, {" {x} ", true},     {"%name%", true},
      {"%a%b%", false},    {"%", false},         {"%%", false},        {"%x%", true},       {"<user>", true},
      {"[gift]", true},    {"$user", true},      {"$", true},          {"{open", false},    {"Luna", false},
      {"a{b}", false},     {"<a", false},        {"[a", false},        {"\u00a0{x}\u3000", true},
  };
  for (const auto& c : cas) EXPECT_EQ(est_gabarit(c.texte), c.attendu) << '"' << c.texte << '"';
}

TEST(ChercherChamp, OrdreDesCandidatsPuisDesMembresEtProfondeur) {
  // Within one object the order of this list decides: name is reached when nickname gives nothing
  // usable, as in the row that yields Ann.
  const std::array cles{"nickname"sv, "name"sv};
  struct Cas {
    const char* document;
    std::optional<std::string> attendu;
  };
  // Keys match whatever their case. When several spellings fit the same candidate, byte order
  // picks: N is 0x4E and n is 0x6E, so NICKNAME comes before nickName and Upper is returned.
  // Strings and numbers can be values, but booleans and null are passed over.
  const Cas cas[] = {
      {R"({"name":"Bob","data":{"nickname":"Luna"}})", "Bob"},             // one level before nested ones
      {R"({"NICKNAME":"Upper","nickName":"camel"})", "Upper"},             // ascending byte order
      {R"({"nickname":"{nickname}","name":"Ann"})", "Ann"},                // template skipped
      {R"({"nickname":"  Zoé  "})", "Zoé"},                                // trimmed
      {R"({"nickname":25})", "25"},                                        // number as its JSON text
      {R"({"nickname":1.5})", "1.5"},
      {R"({"nickname":1E2})", "100.0"},                                     // as the JSON library writes it
      {R"({"nickname":"x","nickname":"Last"})", "Last"},                   // a repeated name: the last one
      {R"({"nickname":true,"name":null})", std::nullopt},
      {R"({"nickname":["Luna"]})", std::nullopt},                          // arrays are not searched
      {R"({"a":{"b":{"c":{"nickname":"L3"}}}})", "L3"},                     // three objects below the top
      {R"({"a":{"b":{"c":{"d":{"nickname":"L4"}}}}})", std::nullopt},      // four is too deep
      {R"({"b":{"nickname":"second"},"a":{"nickname":"first"}})", "first"},  // nested in name order
      {R"(["nickname"])", std::nullopt},
  };
  for (const auto& c : cas) {
    auto document = lire_json(c.document);
    // The next line dereferences the result, so a row that does not parse has to end the test here
    // instead of merely being recorded.
    ASSERT_TRUE(document) << c.document;
    EXPECT_EQ(chercher_champ(*document, cles), c.attendu) << c.document;
  }
}

// One call and the record it should give. The fields corps, type and agent are handed to
// extraire_viewer in that order, and nom only labels failures.
struct CasViewer {
  const char* nom;
  std::string corps;
  std::string type;
  std::string agent;
  InfosViewer attendu;
};

// Fills InfosViewer by position. Most fields are strings, so swapping two of them in the structure
// would still compile here and put values in the wrong place.
InfosViewer infos(std::string pseudo, std::string uid, std::string avatar, std::string gift, std::string d,
                  std::uint32_t repetitions, std::string outil) {
  return {std::move(pseudo), std::move(uid), std::move(avatar), std::move(gift), std::move(d), repetitions,
          std::move(outil)};
}

TEST(ExtraireViewer, CorpsDesOutils) {
  const std::string luna =
      R"({"uniqueId":"luna_7","nickname":"Luna","profilePictureUrl":"https://p.example/l.jpg","giftName":"Rose","diamondCount":1,"repeatCount":3})";
  std::string luna_tikfinity = luna;
  // Inserting just before the closing brace keeps the text a valid object. The added key is what
  // makes the tool TikFinity, since the same body without it leaves the tool empty.
  luna_tikfinity.insert(luna_tikfinity.size() - 1, R"(,"tikfinityUserId":12)");
  // The repeat count falls back to 1 when absent or unusable, but an explicit 0 is kept.
  // 4294967295 is the largest 32-bit value and passes, one more gives 1, and 3.0 gives 1 because
  // it is not written as an integer. In forms the last pair of a name wins, so A+B loses to C, and
  // %2B7 decodes to +7, read as 7. The uid also serves as pseudo when the nickname is a template.
  const CasViewer cas[] = {
      {"TikFinity-like JSON", luna, "application/json", "",
       infos("Luna", "luna_7", "https://p.example/l.jpg", "Rose", "1", 3, "")},
      {"marker wins over the user agent", luna_tikfinity, "", "SyncLive/1.0",
       infos("Luna", "luna_7", "https://p.example/l.jpg", "Rose", "1", 3, "TikFinity")},
      {"nested two levels", R"({"data":{"user":{"nickname":"Luna"}}})", "", "", infos("Luna", "", "", "", "", 1, "")},
      {"too deep", R"({"a":{"b":{"c":{"d":{"nickname":"Luna"}}}}})", "", "", infos("", "", "", "", "", 1, "")},
      {"top-level name beats nested nickname", R"({"name":"Bob","user":{"nickname":"Luna"}})", "", "",
       infos("Bob", "", "", "", "", 1, "")},
      {"template skipped", R"({"nickname":"{nickname}","uniqueId":"luna_7"})", "", "",
       infos("luna_7", "luna_7", "", "", "", 1, "")},
      {"http avatar refused", R"({"avatar":"http://p.example/l.jpg"})", "", "", infos("", "", "", "", "", 1, "")},
      {"form body", "nickname=Luna%20B&coins=5", "application/x-www-form-urlencoded", "",
       infos("Luna B", "", "", "", "5", 1, "")},
      {"form body as text/plain", "nickname=Luna%20B&coins=5", "text/plain", "", infos("Luna B", "", "", "", "5", 1, "")},
      {"form with plus and repeat", "nickname=A+B&nickname=C&repeatCount=%2B7", "", "",
       infos("C", "", "", "", "", 7, "")},
      {"neither JSON nor form", "hello", "text/plain", "TikFinity/2.0", infos("", "", "", "", "", 1, "TikFinity")},
      {"JSON that is not an object", R"(["nickname","x=1"])", "", "", infos("", "", "", "", "", 1, "")},
      {"launcher's own test call", "", "", "vexora-games-test", infos("", "", "", "", "", 1, "Test Vexora Games")},
      {"user agent order", "", "", "SyncLive Tik360", infos("", "", "", "", "", 1, "SyncLive")},
      {"StreamToEarn", "", "", "Mozilla STREAMTOEARN", infos("", "", "", "", "", 1, "StreamToEarn")},
      {"repeat count out of range", R"({"repeatCount":"4294967296"})", "", "", infos("", "", "", "", "", 1, "")},
      {"repeat count at the top of range", R"({"repeatCount":4294967295})", "", "",
       infos("", "", "", "", "", 4294967295u, "")},
      {"repeat count zero", R"({"repeatCount":"0"})", "", "", infos("", "", "", "", "", 0, "")},
      {"repeat count not an integer", R"({"repeatCount":3.0})", "", "", infos("", "", "", "", "", 1, "")},
      {"form marker", "tikfinityUsername=x", "", "Tik360", infos("", "", "", "", "", 1, "TikFinity")},
      {"content type with form only", "a", "multipart/form-data", "", infos("", "", "", "", "", 1, "")},
  };
  for (const auto& c : cas) {
    InfosViewer v = extraire_viewer(c.corps, c.type, c.agent);
    // Names the row in each failure below, so the field checks need no message of their own.
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(v.pseudo, c.attendu.pseudo);
    EXPECT_EQ(v.uid, c.attendu.uid);
    EXPECT_EQ(v.avatar, c.attendu.avatar);
    EXPECT_EQ(v.gift, c.attendu.gift);
    EXPECT_EQ(v.d, c.attendu.d);
    EXPECT_EQ(v.repetitions, c.attendu.repetitions);
    EXPECT_EQ(v.outil, c.attendu.outil);
  }
}

// With 39 letters, three spaces and a word, the cut at 40 leaves one trailing space for the trim
// to remove. Trimming before the cut would leave that space in the name.
TEST(NettoyerPseudo, ControlesLongueurEspaces) {
  EXPECT_EQ(nettoyer_pseudo(std::string(50, 'a')), std::string(40, 'a'));
  // Controls are dropped, not turned into spaces, so the two halves join.
  EXPECT_EQ(nettoyer_pseudo("Lu\nna"), "Luna");
  // U+0085 arrives as the bytes C2 85, so controls have to be recognised on decoded characters.
  EXPECT_EQ(nettoyer_pseudo("Lu\x7Fna\xC2\x85!"), "Luna!");  // DEL and U+0085 are controls
  EXPECT_EQ(nettoyer_pseudo("  Zoé  "), "Zoé");
  // 40 characters, not 40 bytes.
  std::string accents;
  // Each é takes two bytes, so a cut at byte 40 would keep only 20 of them.
  for (int i = 0; i < 45; ++i) accents += "é";
  std::string quarante;
  for (int i = 0; i < 40; ++i) quarante += "é";
  EXPECT_EQ(nettoyer_pseudo(accents), quarante);
  // Cut first, trimmed after: trailing spaces inside the first 40 go.
  EXPECT_EQ(nettoyer_pseudo(std::string(39, 'b') + "   tail"), std::string(39, 'b'));
  // An empty result is legal, and completer_parametres answers it with the default name Viewer.
  EXPECT_EQ(nettoyer_pseudo("\t\n"), "");
}

struct CasCompletion {
  const char* nom;
  const char* court;
  const char* route;
  const char* requete;
  InfosViewer infos;
  const char* chemin;
  const char* viewer;
};

// A name in the query beats the record's pseudo, then come the record's uid and finally Viewer. A
// query name that cleans to nothing goes straight to Viewer, even when the record holds Luna.
TEST(CompleterParametres, Table) {
  const InfosViewer vide;
  const InfosViewer luna = infos("Luna", "luna_7", "https://p.example/l.jpg", "Rose", "1", 1, "");
  InfosViewer cinq = vide;
  cinq.repetitions = 5;
  InfosViewer quatre_vingts = vide;
  // Above the cap of 50, so n=3 becomes 150 and not 240.
  quatre_vingts.repetitions = 80;
  InfosViewer zero = vide;
  // Zero repetitions must not wipe out the quantity: 3 stays 3.
  zero.repetitions = 0;
  InfosViewer enorme = vide;
  // Equal to the cap, so capping cannot shrink the product: 18446744073709551615 is already the
  // largest unsigned 64-bit value, and the original text has to be kept.
  enorme.repetitions = 50;
  InfosViewer avatar_seul = vide;
  avatar_seul.avatar = "https://p.example/a.png";
  // Pairs from the query keep their place and additions follow in the order uid, gift, d, avatar,
  // username, each only where the route takes it. Pairs are decoded and encoded again, which is
  // why + comes out as %20 and ! as %21. The combo pair is consumed even when its value is not 1.
  // A templated uid or d is refilled, whereas an unknown templated key disappears.
  const CasCompletion cas[] = {
      {"kestrad action", "kestrad", "action", "fx=bombe", luna,
       "/action?fx=bombe&uid=luna_7&gift=Rose&d=1&avatar=https%3A%2F%2Fp.example%2Fl.jpg&username=Luna", "Luna"},
      {"kestrad roue: no gift nor d", "kestrad", "roue", "", luna,
       "/roue?uid=luna_7&avatar=https%3A%2F%2Fp.example%2Fl.jpg&username=Luna", "Luna"},
      {"kestrad etat: diagnostic, templates still dropped", "kestrad", "etat", "a={x}&b=1", luna, "/etat?b=1", "Luna"},
      {"bromli roue: avatar and username", "bromli", "roue", "", avatar_seul,
       "/roue?avatar=https%3A%2F%2Fp.example%2Fa.png&username=Viewer", "Viewer"},
      {"bromli fruit: username only", "bromli", "fruit", "", luna, "/fruit?username=Luna", "Luna"},
      {"bromli health: nothing added", "bromli", "health", "foo={x}", luna, "/health", "Luna"},
      {"grux nested route", "grux", "bleu/roue", "", avatar_seul,
       "/bleu/roue?avatar=https%3A%2F%2Fp.example%2Fa.png&username=Viewer", "Viewer"},
      {"name from query, template username skipped", "bromli", "fruit", "username={nickname}&pseudo=Luna", vide,
       "/fruit?username=Luna", "Luna"},
      {"nickname pair last resort of the query", "bromli", "fruit", "nickname=Nick", luna, "/fruit?username=Nick",
       "Nick"},
      {"query keys are case-sensitive", "bromli", "fruit", "Username=X", vide, "/fruit?Username=X&username=Viewer",
       "Viewer"},
      {"record uid when no pseudo", "bromli", "fruit", "", infos("", "u_1", "", "", "", 1, ""), "/fruit?username=u_1",
       "u_1"},
      {"default name", "bromli", "fruit", "", vide, "/fruit?username=Viewer", "Viewer"},
      {"name cleaned to nothing", "bromli", "fruit", "username=%01", luna, "/fruit?username=Viewer", "Viewer"},
      {"combo multiplies", "bromli", "fruit", "combo=1&n=3", cinq, "/fruit?n=15&username=Viewer", "Viewer"},
      {"combo capped at 50", "bromli", "fruit", "combo=1&n=3", quatre_vingts, "/fruit?n=150&username=Viewer",
       "Viewer"},
      {"combo with zero repetitions", "bromli", "fruit", "combo=1&quantity=3", zero, "/fruit?quantity=3&username=Viewer",
       "Viewer"},
      {"combo value not a number", "bromli", "fruit", "combo=1&n=abc", cinq, "/fruit?n=abc&username=Viewer", "Viewer"},
      {"no combo", "bromli", "fruit", "n=3", cinq, "/fruit?n=3&username=Viewer", "Viewer"},
      {"combo other than 1", "bromli", "fruit", "combo=2&amount=%2B4", cinq, "/fruit?amount=%2B4&username=Viewer",
       "Viewer"},
      {"combo plus sign", "bromli", "fruit", "combo=1&amount=%2B4", cinq, "/fruit?amount=20&username=Viewer", "Viewer"},
      {"combo template then real", "bromli", "fruit", "combo={c}&combo=1&n=2", cinq, "/fruit?n=10&username=Viewer",
       "Viewer"},
      {"combo product beyond 64 bits kept", "bromli", "fruit", "combo=1&n=18446744073709551615", enorme,
       "/fruit?n=18446744073709551615&username=Viewer", "Viewer"},
      {"empty gift becomes Webhook", "kestrad", "action", "gift=", vide,
       "/action?gift=Webhook&uid=Viewer&d=0&username=Viewer", "Viewer"},
      {"unknown template dropped", "bromli", "fruit", "foo={x}&bar=1", vide, "/fruit?bar=1&username=Viewer", "Viewer"},
      {"uid kept, none added", "kestrad", "roue", "uid=42", vide, "/roue?uid=42&username=Viewer", "Viewer"},
      {"uid template gets the name", "bromli", "fruit", "uid=%7Buid%7D", infos("Ann", "", "", "", "", 1, ""),
       "/fruit?uid=Ann&username=Ann", "Ann"},
      {"d template gets the record", "bromli", "fruit", "d=$d", infos("", "", "", "", "9", 1, ""),
       "/fruit?d=9&username=Viewer", "Viewer"},
      {"avatar not https dropped", "bromli", "fruit", "avatar=http%3A%2F%2Fx", vide, "/fruit?username=Viewer", "Viewer"},
      {"avatar template without record dropped", "bromli", "fruit", "avatar={a}", vide, "/fruit?username=Viewer",
       "Viewer"},
      {"encoding: space, unicode, unreserved kept", "bromli", "fruit", "msg=a+b%C3%A9-._~!*", vide,
       "/fruit?msg=a%20b%C3%A9-._~%21%2A&username=Viewer", "Viewer"},
      {"unknown court: username still last", "inconnu", "x", "a=1", luna, "/x?a=1&username=Luna", "Luna"},
  };
  for (const auto& c : cas) {
    auto r = completer_parametres(c.court, c.route, c.requete, c.infos);
    // Comparing the whole string pins the order of the pairs and their escaping as well as their
    // values.
    EXPECT_EQ(r.chemin, c.chemin) << c.nom;
    // The name is reported even when the path carries no username, as in the etat and health rows.
    EXPECT_EQ(r.viewer, c.viewer) << c.nom;
  }
}

}  // namespace
}  // namespace vxg::relais

/*
 * Checks both directions of the exchange between the page and the program, with no window and no
 * socket. Incoming JSON envelopes go to lire_message together with the expected key, and come back
 * either as a typed request or as the exact French text of the refusal. Outgoing replies are
 * parsed again as JSON, while events, progress and the bridge are compared as script text. Nearly
 * every envelope is built through message(), which adds the key, so that a refusal in those tests
 * comes from the field under test and not from the key.
 */
#include <gtest/gtest.h>

#include "shell/commun/messages.hpp"

namespace vxg::shell {
namespace {

using nlohmann::json;

// Sixteen digits repeated four times give 64 characters, the same size and alphabet that
// KeyIsFreshHexEachTime requires of nouvelle_cle.
const std::string cle = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Takes the envelope by value, so the caller's object is untouched. The key is always overwritten,
// but the id is only filled in when absent: a case that brings its own "7" or 1.5 keeps it and can
// be refused for it.
json message(json m) {
  m["cle"] = cle;
  if (!m.contains("id")) m["id"] = 7;
  return m;
}

TEST(Messages, KeyIsFreshHexEachTime) {
  auto a = nouvelle_cle(), b = nouvelle_cle();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

TEST(Messages, WithoutTheRightKeyNothingIsRead) {
  const std::string refus = "appel refusé : seule la page de l'application peut appeler le programme";
  json sans = {{"id", 1}, {"type", "commande"}, {"nom", "relais_etat"}, {"args", json::object()}};
  json autre = sans;
  // Same length as the real key, so only the content can give it away.
  autre["cle"] = std::string(cle.size(), 'a');
  json courte = sans;
  // A true prefix of the key: a comparison that stopped at the shorter length would accept these
  // 10 characters.
  courte["cle"] = cle.substr(0, 10);
  json nombre = sans;
  // A number must be refused like the rest, not raise the type error nlohmann throws when a number
  // is read as a string.
  nombre["cle"] = 12;
  for (const auto& m : {sans, autre, courte, nombre}) {
    auto r = lire_message(m, cle);
    ASSERT_FALSE(r) << m;
    // One text for all four cases, so the answer does not tell whether the key was missing, wrong,
    // short or of another type.
    EXPECT_EQ(r.error(), refus);
  }
}

TEST(Messages, CommandEnvelope) {
  auto r = lire_message(message({{"type", "commande"}, {"nom", "api"}, {"args", {{"chemin", "x"}, {"corps", nullptr}}}}), cle);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->id, 7);
  EXPECT_EQ(r->demande, Demande::commande);
  EXPECT_EQ(r->nom, "api");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(r->arguments, (json{{"chemin", "x"}, {"corps", nullptr}}));
  // Arguments that are not an object reach the command table, which refuses them itself.
  auto tableau = lire_message(message({{"type", "commande"}, {"nom", "api"}, {"args", json::array()}}), cle);
  ASSERT_TRUE(tableau);
  EXPECT_TRUE(tableau->arguments.is_array());
  auto absent = lire_message(message({{"type", "commande"}, {"nom", "relais_etat"}}), cle);
  ASSERT_TRUE(absent);
  // Missing args become an empty object, so a command without arguments never sees null here.
  EXPECT_EQ(absent->arguments, json::object());
}

TEST(Messages, ComponentActions) {
  struct Cas {
    const char* type;
    const char* action;
    Demande demande;
  };
  const Cas cas[] = {
      {"fenetre", "minimiser", Demande::minimiser},
      {"fenetre", "basculer_maximiser", Demande::basculer_maximiser},
      {"fenetre", "fermer", Demande::fermer},
      {"fenetre", "glisser", Demande::glisser},
      {"mise_a_jour", "verifier", Demande::verifier_mise_a_jour},
      {"mise_a_jour", "installer", Demande::installer_mise_a_jour},
      {"processus", "redemarrer", Demande::redemarrer},
  };
  for (const auto& c : cas) {
    auto r = lire_message(message({{"type", c.type}, {"action", c.action}}), cle);
    ASSERT_TRUE(r) << c.type << "." << c.action << ": " << r.error();
    EXPECT_EQ(r->demande, c.demande);
  }
  // The opener's field depends on its action, url for one and chemin for the other, yet both end
  // up in texte.
  auto url = lire_message(message({{"type", "opener"}, {"action", "ouvrir_url"}, {"url", "https://x.test"}}), cle);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->demande, Demande::ouvrir_url);
  EXPECT_EQ(url->texte, "https://x.test");
  auto dossier = lire_message(message({{"type", "opener"}, {"action", "reveler_dossier"}, {"chemin", "/tmp"}}), cle);
  ASSERT_TRUE(dossier);
  EXPECT_EQ(dossier->texte, "/tmp");
}

TEST(Messages, FaultyEnvelopesAreRefusedWithTheirReason) {
  struct Cas {
    json m;
    const char* erreur;
  };
  // The first two rows lack nom as well, which fixes the order: the identifier is reported before
  // a missing field. The opener.minimiser row shows that an action is looked up together with its
  // type, since minimiser is valid for fenetre.
  const Cas cas[] = {
      {message({{"type", "commande"}, {"id", "7"}}), "message sans identifiant"},
      {message({{"type", "commande"}, {"id", 1.5}}), "message sans identifiant"},
      {message({{"id", 3}}), "message sans type"},
      {message({{"type", "commande"}}), "commande : « nom » doit être une chaîne"},
      {message({{"type", "commande"}, {"nom", 3}}), "commande : « nom » doit être une chaîne"},
      {message({{"type", "fenetre"}}), "fenetre : « action » doit être une chaîne"},
      {message({{"type", "fenetre"}, {"action", "quitter"}}), "action inconnue : fenetre.quitter"},
      {message({{"type", "processus"}, {"action", "sortir"}}), "action inconnue : processus.sortir"},
      {message({{"type", "opener"}, {"action", "minimiser"}}), "action inconnue : opener.minimiser"},
      {message({{"type", "opener"}, {"action", "ouvrir_url"}}), "opener : « url » doit être une chaîne"},
      {message({{"type", "opener"}, {"action", "reveler_dossier"}, {"chemin", nullptr}}),
       "opener : « chemin » doit être une chaîne"},
  };
  for (const auto& c : cas) {
    auto r = lire_message(c.m, cle);
    ASSERT_FALSE(r) << c.m;
    EXPECT_EQ(r.error(), c.erreur) << c.m;
  }
  EXPECT_FALSE(lire_message(json::array(), cle));
}

TEST(Messages, RepliesCarryTheValueOrTheBareError) {
  EXPECT_EQ(json::parse(reponse_valeur({{"a", 1}})), (json{{"ok", true}, {"valeur", {{"a", 1}}}}));
  EXPECT_EQ(json::parse(reponse_valeur(nullptr)), (json{{"ok", true}, {"valeur", nullptr}}));
  EXPECT_EQ(json::parse(reponse_erreur("Jeu inconnu")), (json{{"ok", false}, {"erreur", "Jeu inconnu"}}));
  // Text that is not UTF-8 still yields a readable reply.
  EXPECT_NO_THROW(json::parse(reponse_erreur("\xff\xfe")));
}

TEST(Messages, EventsTravelAsStringLiterals) {
  // The payload is never spliced in as code: it is one JSON string literal the page parses.
  std::string donnees = R"({"detail":"</script><script>alert(1)</script>","x":"\u2028"})";
  auto s = appel_emettre("relais", donnees);
  std::string prefixe = "window.__VXG__&&window.__VXG__.__emettre(\"relais\",";
  // rfind with position 0 can only match at the very start, so this is a prefix test.
  ASSERT_EQ(s.rfind(prefixe, 0), 0u) << s;
  ASSERT_EQ(s.back(), ')');
  // Drops the prefix and the closing parenthesis (the final 1), leaving just the second argument
  // of the call.
  auto litteral = s.substr(prefixe.size(), s.size() - prefixe.size() - 1);
  // A single parse gives back the payload's text unchanged. The page needs a second parse to reach
  // the object.
  EXPECT_EQ(json::parse(litteral).get<std::string>(), donnees);
  // An unknown total is written as null, which keeps the call at three arguments.
  EXPECT_EQ(appel_progres(4, 10, std::nullopt), "window.__VXG__&&window.__VXG__.__progres(4,10,null)");
  EXPECT_EQ(appel_progres(4, 10, 20), "window.__VXG__&&window.__VXG__.__progres(4,10,20)");
}

TEST(Messages, BridgeScriptCarriesOnlyAHexKey) {
  auto s = script_pont(cle);
  EXPECT_NE(s.find("const cle = '" + cle + "';"), std::string::npos);
  EXPECT_NE(s.find("data-vxg-drag-region"), std::string::npos);
  // The key sits between single quotes in the script, so anything but hex yields an empty script
  // rather than an altered one.
  EXPECT_EQ(script_pont("abc'; alert(1); '"), "");
}

}  // namespace
}  // namespace vxg::shell

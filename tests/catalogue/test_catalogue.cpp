/*
 * Checks how the JSON catalogue of games is read and searched. The first group feeds small
 * documents to analyser_catalogue: each starts from one valid record, and most change a single
 * thing, so a refusal can only come from that change. The second group works on the catalogue
 * built into the program: its order, ports, lookups by slug or short name, and the per-game rules
 * on viewer parameters and routes. Those tests hold real values, so a change to the catalogue's
 * data must be matched here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue/catalogue.hpp"

namespace vxg {
namespace {

using nlohmann::json;

// Parsed anew on each call, so a test can alter its copy freely. The key "inconnue" is there to
// show that an unknown key does not get a record refused.
json record_valide() {
  return json::parse(R"({"slug":"s","court":"c","nom":"N","produit":1,"prix":2.5,"port":80,
    "overlay_api":"o.php","overlay":"https://x/","pack":"p.zip","routes":["a","b/c"],
    "viewer":{"avatar":["a"]},"sans_pseudo":["b/c"],"inconnue":true})");
}

// In these nested lists, pairs that start with a string make an object, while {record} alone makes
// an array of one element.
std::string document(const json& record) { return json{{"_lisezmoi", "x"}, {"jeux", {record}}}.dump(); }

TEST(LectureCatalogue, RecordComplet) {
  auto c = analyser_catalogue(document(record_valide()));
  ASSERT_TRUE(c) << c.error();
  ASSERT_EQ(c->size(), 1u);
  const Jeu& j = (*c)[0];
  EXPECT_EQ(j.slug, "s");
  EXPECT_EQ(j.port, 80);
  EXPECT_EQ(j.routes, (std::vector<std::string>{"a", "b/c"}));
  EXPECT_EQ(j.sans_pseudo, (std::vector<std::string>{"b/c"}));
}

// Four keys go at once and the record is still accepted. A missing viewer or sans_pseudo reads as
// empty, not as an error.
TEST(LectureCatalogue, ClesOptionnellesAbsentes) {
  json r = record_valide();
  r.erase("viewer");
  r.erase("sans_pseudo");
  r.erase("overlay");
  r.erase("produit");
  auto c = analyser_catalogue(document(r));
  ASSERT_TRUE(c) << c.error();
  EXPECT_TRUE((*c)[0].viewer.empty());
  EXPECT_TRUE((*c)[0].sans_pseudo.empty());
}

TEST(LectureCatalogue, RejetsStricts) {
  struct Cas {
    const char* nom;
    // A function rather than a text, so each document is built only when its case runs.
    std::function<std::string()> texte;
  };
  // Returns a function that builds the document later. It keeps only the pointer to the key, which
  // stays valid because the callers pass string literals.
  auto sans = [](const char* cle) {
    return [cle] {
      json r = record_valide();
      r.erase(cle);
      return document(r);
    };
  };
  auto avec = [](const char* cle, json valeur) {
    return [cle, valeur] {
      json r = record_valide();
      r[cle] = valeur;
      return document(r);
    };
  };
  const std::vector<Cas> cas = {
      {"slug manquant", sans("slug")},
      {"court manquant", sans("court")},
      {"nom manquant", sans("nom")},
      {"port manquant", sans("port")},
      {"overlay_api manquant", sans("overlay_api")},
      {"routes manquant", sans("routes")},
      {"jeux manquant", [] { return std::string(R"({"_lisezmoi":"x"})"); }},
      {"jeux pas un tableau", [] { return std::string(R"({"jeux":{}})"); }},
      {"record pas un objet", [] { return std::string(R"({"jeux":["x"]})"); }},
      {"document pas un objet", [] { return std::string(R"([])"); }},
      {"JSON invalide", [] { return std::string(R"({"jeux":[)"); }},
      {"slug nombre", avec("slug", 3)},
      {"port texte", avec("port", "80")},
      {"port fractionnaire", avec("port", 80.5)},
      {"port négatif", avec("port", -1)},
      {"port 65536", avec("port", 65536)},
      {"routes pas un tableau", avec("routes", "a")},
      {"route pas une chaîne", avec("routes", json::array({1}))},
      {"viewer pas un objet", avec("viewer", json::array())},
      {"viewer liste de nombres", avec("viewer", json{{"uid", {1}}})},
      {"sans_pseudo pas un tableau", avec("sans_pseudo", json::object())},
      {"clé en double dans un record",
       [] {
         // A json object cannot hold the same key twice, so the duplicate is inserted into the
         // text. The record then reads "slug":"autre","slug":"s", and must be refused rather than
         // settled by taking one of the two.
         std::string t = document(record_valide());
         auto pos = t.find("\"slug\"");
         return t.insert(pos, "\"slug\":\"autre\",");
       }},
  };
  for (const auto& c : cas) EXPECT_FALSE(analyser_catalogue(c.texte())) << c.nom;
  // The bounds themselves are fine.
  EXPECT_TRUE(analyser_catalogue(avec("port", 0)()));
  // Together with the refused -1 and 65536, these two pin the accepted range to 0..65535, both
  // ends included.
  EXPECT_TRUE(analyser_catalogue(avec("port", 65535)()));
}

// The reason names what is wrong and where, as a bug report quotes it.
TEST(LectureCatalogue, RaisonDuRejet) {
  // Unlike the helper of the same name in the test above, this one returns the document itself,
  // not a function that builds it.
  const auto avec = [](const char* cle, json valeur) {
    json r = record_valide();
    r[cle] = std::move(valeur);
    return document(r);
  };
  json sans_slug = record_valide();
  sans_slug.erase("slug");
  std::string slug_double = document(record_valide());
  slug_double.insert(slug_double.find("\"slug\""), "\"slug\":\"autre\",");
  const std::pair<std::string, std::string> cas[] = {
      {R"({"jeux":[)", "JSON invalide"},
      {"[]", "objet attendu"},
      {R"({"_lisezmoi":"x"})", "clé manquante : jeux"},
      {R"({"jeux":{}})", "tableau attendu : jeux"},
      {R"({"jeux":["x"]})", "objet attendu dans jeux"},
      {document(sans_slug), "clé manquante : slug"},
      {avec("slug", 3), "chaîne attendue : slug"},
      {avec("port", "80"), "entier attendu : port"},
      {avec("port", 65536), "port hors de 0..65535"},
      {avec("routes", "a"), "tableau attendu : routes"},
      {avec("viewer", json::array()), "objet attendu : viewer"},
      {slug_double, "clé en double : slug"},
  };
  for (const auto& [texte, attendu] : cas) {
    const auto c = analyser_catalogue(texte);
    // Must stop the test: error() may only be called on a result that holds no value.
    ASSERT_FALSE(c) << texte;
    EXPECT_EQ(c.error(), attendu) << texte;
  }
}

TEST(CatalogueIntegre, SeptJeuxDansLOrdre) {
  const Catalogue& c = catalogue();
  std::vector<std::string> slugs;
  for (const auto& j : c) slugs.push_back(j.slug);
  EXPECT_EQ(slugs, (std::vector<std::string>{"vexora-bromli", "vexora-kestrad", "vexora-orvane", "molt-zepha",
                                             "zandor", "quillot", "grux-tanvel"}));
  // Same order as the slugs above: 7444, in second place, is the port of vexora-kestrad, as the
  // slug lookup in the next test confirms.
  EXPECT_EQ(ports_jeux(c), (std::vector<std::uint16_t>{4233, 7444, 7333, 3222, 6555, 5444, 4244}));
  EXPECT_EQ(chemins_overlay_api(c)[0], "liens/overlay.php?jeu=bromli");
  EXPECT_EQ(jeu_par_court(c, "grux")->routes.size(), 15u);
  EXPECT_EQ(jeu_par_court(c, "bromli")->routes.back(), "health");
}

TEST(CatalogueIntegre, Recherches) {
  const Catalogue& c = catalogue();
  // A lookup by slug gives the port or an error text, while a lookup by short name gives a
  // pointer, null when there is no match. Both compare exactly: another case or a trailing slash
  // finds nothing.
  EXPECT_EQ(jeu_par_slug(c, "vexora-kestrad").value(), 7444);
  EXPECT_EQ(jeu_par_slug(c, "VEXORA-BROMLI").error(), "Jeu inconnu");
  EXPECT_EQ(jeu_par_slug(c, "").error(), "Jeu inconnu");
  ASSERT_NE(jeu_par_court(c, "bromli"), nullptr);
  EXPECT_EQ(jeu_par_court(c, "bromli")->slug, "vexora-bromli");
  EXPECT_EQ(jeu_par_court(c, "bromli/"), nullptr);
  EXPECT_EQ(jeu_par_court(c, "Kestrad"), nullptr);

  struct Cas {
    const char* court;
    const char* parametre;
    const char* route;
    bool actif;
  };
  // The answer depends on game, parameter and route together. For kestrad, "gift" is active on
  // "action" but not on "roue", while "uid" is active even on a route name made up for the test.
  // For grux the whole path counts, case included: "bleu/roue" is active, "bleu/soin" and
  // "Bleu/roue" are not.
  const std::vector<Cas> cas = {
      {"kestrad", "gift", "action", true}, {"kestrad", "gift", "roue", false},
      {"kestrad", "uid", "roue", true},    {"kestrad", "uid", "n'importe", true},
      {"bromli", "uid", "roue", false},    {"bromli", "avatar", "roue", true},
      {"grux", "avatar", "bleu/roue", true}, {"grux", "avatar", "bleu/soin", false},
      {"grux", "avatar", "Bleu/roue", false}, {"quillot", "d", "roue", false},
  };
  for (const auto& k : cas)
    EXPECT_EQ(viewer_actif(*jeu_par_court(c, k.court), k.parametre, k.route), k.actif)
        << k.court << " " << k.parametre << " " << k.route;
  // The same route can differ between games: "etat" is listed for kestrad but not for orvane.
  EXPECT_TRUE(route_sans_pseudo(*jeu_par_court(c, "kestrad"), "etat"));
  EXPECT_FALSE(route_sans_pseudo(*jeu_par_court(c, "kestrad"), "action"));
  EXPECT_FALSE(route_sans_pseudo(*jeu_par_court(c, "orvane"), "etat"));
}

TEST(CatalogueIntegre, OverlayEcritAvecLOrigineDuService) {
  auto doc = json::parse(texte_catalogue());
  for (const auto& r : doc["jeux"]) {
    std::string overlay = r["overlay"];
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(overlay.rfind("https://", 0), 0u) << overlay;
    // The short name must agree in three places: for kestrad, the overlay address holds
    // /launcher/kestrad/overlay/ and the pack is vexora-games-pack-kestrad.zip.
    EXPECT_NE(overlay.find("/launcher/" + r["court"].get<std::string>() + "/overlay/"), std::string::npos);
    EXPECT_EQ(r["pack"], "vexora-games-pack-" + r["court"].get<std::string>() + ".zip");
    EXPECT_EQ(r["prix"], 49.99);
  }
}

}  // namespace
}  // namespace vxg

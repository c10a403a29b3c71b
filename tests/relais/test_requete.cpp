/*
 * Checks the pure text steps on either side of a relayed call, with no socket. On the way in, raw
 * headers become a method, a target and a header list, the target is split into path and query,
 * and the body length to read is worked out. On the way out, a status and a body become the exact
 * bytes of a reply.
 */
#include <gtest/gtest.h>

#include "relais/reponse.hpp"
#include "relais/requete.hpp"

namespace vxg::relais {
namespace {

TEST(AnalyserEntetes, LigneDeRequeteEtEntetes) {
  // Odd spacing on purpose: a double space after the method, blanks around a name and its value,
  // and a line without a colon, which is dropped. Names become lower case, and repeated headers
  // all stay, in order.
  auto r = analyser_entetes("POST  /kestrad/action?fx=bombe HTTP/1.1\r\n  Content-Type :  application/json \r\n"
                            "sans deux points\r\nUSER-AGENT: TikFinity/2.0\r\nX-Vide:\r\nuser-agent: second");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->methode, "POST");
  EXPECT_EQ(r->cible, "/kestrad/action?fx=bombe");
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(r->entetes, (std::vector<P>{{"content-type", "application/json"},
                                        {"user-agent", "TikFinity/2.0"},
                                        {"x-vide", ""},
                                        {"user-agent", "second"}}));
  EXPECT_EQ(r->entete("user-agent"), "TikFinity/2.0");  // the first one
  // A missing header and an empty one both read as "", so a caller cannot tell them apart this
  // way.
  EXPECT_EQ(r->entete("content-length"), "");
}

TEST(DecouperCible, PremierPointDInterrogationSinonPremiereEsperluette) {
  // The cut is at the first "?", or at the first "&" when there is no "?". The separator itself is
  // dropped, and later ones stay in the query.
  const std::tuple<const char*, const char*, const char*> cas[] = {
      {"/kestrad/action?fx=bombe&n=5", "/kestrad/action", "fx=bombe&n=5"},
      {"/kestrad/action?fx=a&b?c", "/kestrad/action", "fx=a&b?c"},
      {"/grux/roue&username=Luna", "/grux/roue", "username=Luna"},
      {"/grux/roue&username=Luna&combo=1", "/grux/roue", "username=Luna&combo=1"},
      {"/grux/roue&a=1?b=2", "/grux/roue&a=1", "b=2"},  // a "?" still wins over an earlier "&"
      {"/grux/rouge/roue", "/grux/rouge/roue", ""},
      {"/kestrad/action?", "/kestrad/action", ""},
      {"/kestrad/action&", "/kestrad/action", ""},
      {"", "", ""},
  };
  for (const auto& [cible, chemin, requete] : cas) {
    auto d = decouper_cible(cible);
    EXPECT_EQ(d.chemin, chemin) << cible;
    EXPECT_EQ(d.requete, requete) << cible;
  }
}

TEST(AnalyserEntetes, CasLimites) {
  // Two words are the minimum, a method and a target. The version may be missing, and the method
  // keeps its case.
  EXPECT_FALSE(analyser_entetes("GET"));
  EXPECT_FALSE(analyser_entetes(""));
  EXPECT_FALSE(analyser_entetes("   GET   "));
  auto sans_version = analyser_entetes("get /x");
  ASSERT_TRUE(sans_version);
  EXPECT_EQ(sans_version->methode, "get");
  // Tabs and Unicode spaces split words too; invalid bytes are replaced, not fatal.
  auto tab = analyser_entetes("GET\t/a\xE2\x80\x83HTTP/1.1\r\nX: \xFF");
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->cible, "/a");
  EXPECT_EQ(tab->entete("x"), "\xEF\xBF\xBD");
}

TEST(LongueurALire, ContentLength) {
  struct Cas {
    const char* valeur;
    std::size_t attendu;
  };
  // One plus sign and leading zeros are accepted; other text gives 0. Above 65536 the value is
  // capped, but a number too large to be held gives 0 and not the cap.
  const Cas cas[] = {{"12", 12},     {"+12", 12},      {"", 0},         {"-1", 0},   {"abc", 0}, {"1 2", 0},
                     {"++1", 0},     {"70000", 65536}, {"65536", 65536}, {"99999999999999999999999", 0},
                     {"0012", 12}};
  for (const auto& c : cas) {
    Requete r;
    // The second header would give 5, so each row also proves that the first one decides, even
    // when it is invalid.
    r.entetes = {{"content-length", c.valeur}, {"content-length", "5"}};
    EXPECT_EQ(longueur_a_lire(r), c.attendu) << c.valeur;
  }
  EXPECT_EQ(longueur_a_lire(Requete{}), 0u);
}

TEST(Reponse, OctetsExacts) {
  EXPECT_EQ(texte_reponse(400, corps_requete_illisible),
            "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 31\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n{\"ok\":false,\"erreur\":\"requete\"}");
  EXPECT_EQ(texte_reponse(204, ""),
            "HTTP/1.1 204 No Content\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 0\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n");
  // Content-Length counts bytes.
  EXPECT_NE(texte_reponse(200, "é").find("Content-Length: 2\r\n"), std::string::npos);
}

TEST(Reponse, Raisons) {
  // Codes outside the known set, 201 and 500 here, fall back to the text of 502.
  const std::pair<int, const char*> cas[] = {{200, "OK"},          {204, "No Content"},       {400, "Bad Request"},
                                             {404, "Not Found"},   {413, "Payload Too Large"}, {502, "Bad Gateway"},
                                             {500, "Bad Gateway"}, {201, "Bad Gateway"}};
  for (const auto& [code, texte] : cas) EXPECT_EQ(raison(code), texte) << code;
}

}  // namespace
}  // namespace vxg::relais

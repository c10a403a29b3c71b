// Runs every case of the shared WHATWG conformance files against the parser.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "donnees_wpt.hpp"
#include "url/url.hpp"

namespace {

using vxg::url::analyser;
using vxg::url::Url;

// Cases the IDNA library cannot reach, each with why. A listed case that starts passing, or an
// unlisted case that fails, fails the suite, so the list has to stay exact.
struct Exception {
  const char* entree;
  const char* raison;
};

// U+2603 SNOWMAN is valid for UTS #46 but DISALLOWED by IDNA2008 (RFC 5892), which libidn2
// enforces on every label whatever the flags.
constexpr const char* symbole_idna2008 = "symbole valide en UTS #46 mais interdit par IDNA2008, que libidn2 impose";
// libidn2 2.3.3 maps with tables older than Unicode 15.1, which changed these mappings.
constexpr const char* table_ancienne = "correspondance UTS #46 changée en Unicode 15.1, table de libidn2 plus ancienne";

const Exception exceptions_url[] = {
    {"ftp://%e2%98%83", symbole_idna2008},
    {"https://%e2%98%83", symbole_idna2008},
};

const Exception exceptions_ascii[] = {
    {"a\u2020--", symbole_idna2008},  // U+2020 DAGGER
    {"-\u2020", symbole_idna2008},
    {"x01234567890123456789012345678901234567890123456789012345678901\u2020", symbole_idna2008},
    {"www.lookout\u2027net", symbole_idna2008},  // U+2027 HYPHENATION POINT
    {"\u2665.net", symbole_idna2008},            // U+2665 BLACK HEART SUIT
    {"look\u180Eout.net", table_ancienne},       // default ignorable, now ignored
    {"look\u206Bout.net", table_ancienne},       // default ignorable, now ignored
    {"\u04C0.com", table_ancienne},              // now mapped to U+04CF
    {"\U0002F868.com", table_ancienne},          // now mapped to U+36FC
    {"\u2183.com", table_ancienne},              // now mapped to U+2184
    {"\u1E9E.com", table_ancienne},              // now mapped to U+00DF instead of "ss"
    {"\u1E9E.foo.com", table_ancienne},
};

template <std::size_t N>
std::map<std::string, std::string> entrees(const Exception (&liste)[N]) {
  std::map<std::string, std::string> resultat;
  for (const auto& e : liste) resultat.emplace(e.entree, e.raison);
  return resultat;
}

// Compares one successful parse with the expected components; returns the differences.
std::string ecarts(const Url& url, const nlohmann::json& attendu) {
  std::string sortie;
  const auto comparer = [&](const char* nom, const std::string& obtenu) {
    if (!attendu.contains(nom)) return;
    const auto voulu = attendu[nom].get<std::string>();
    if (obtenu != voulu) sortie += std::string(" ") + nom + ": obtenu «" + obtenu + "» attendu «" + voulu + "»;";
  };
  comparer("href", url.href());
  comparer("protocol", url.protocol());
  comparer("username", url.username());
  comparer("password", url.password());
  comparer("host", url.host());
  comparer("hostname", url.hostname());
  comparer("port", url.port());
  comparer("pathname", url.pathname());
  comparer("search", url.search());
  comparer("hash", url.hash());
  comparer("origin", url.origin());
  return sortie;
}

// Runs one urltestdata case; empty when it behaves as expected.
std::string verifier_cas(const nlohmann::json& cas) {
  const auto entree = cas["input"].get<std::string>();
  const bool doit_echouer = cas.value("failure", false);
  std::optional<Url> base;
  if (cas.contains("base") && cas["base"].is_string()) {
    auto analyse = analyser(cas["base"].get<std::string>());
    if (!analyse) return doit_echouer ? std::string() : "base refusée : " + analyse.error();
    base = std::move(*analyse);
  }
  const auto resultat = analyser(entree, base ? &*base : nullptr);
  if (doit_echouer) return resultat ? "acceptée (" + resultat->href() + ") au lieu d'être refusée" : "";
  if (!resultat) return "refusée : " + resultat.error();
  auto probleme = ecarts(*resultat, cas);
  // A serialised URL must read back as itself.
  const auto relue = analyser(resultat->href());
  if (!relue) {
    probleme += " href relu refusé : " + relue.error();
  } else if (*relue != *resultat) {
    probleme += " href relu différent : «" + relue->href() + "»";
  }
  return probleme;
}

TEST(Wpt, urltestdata) {
  const auto donnees = lire_donnees_wpt("urltestdata.json");
  ASSERT_TRUE(donnees.is_array()) << "urltestdata.json introuvable ou illisible : "
                                  << chemin_donnees_wpt("urltestdata.json");
  const auto attendues = entrees(exceptions_url);
  std::set<std::string> vues;
  int total = 0;
  int reussis = 0;
  for (const auto& cas : donnees) {
    if (!cas.is_object()) continue;
    ++total;
    const auto entree = cas["input"].get<std::string>();
    const auto base = cas.contains("base") && cas["base"].is_string() ? cas["base"].get<std::string>() : "";
    const auto probleme = verifier_cas(cas);
    if (attendues.contains(entree)) {
      vues.insert(entree);
      EXPECT_FALSE(probleme.empty()) << "exception listée qui passe désormais : «" << entree << "» ("
                                      << attendues.at(entree) << ")";
      continue;
    }
    if (probleme.empty()) {
      ++reussis;
    } else {
      ADD_FAILURE() << "entrée «" << entree << "» base «" << base << "» :" << probleme;
    }
  }
  for (const auto& exception : attendues)
    EXPECT_TRUE(vues.contains(exception.first)) << "exception absente des données : " << exception.first;
  EXPECT_GT(total, 800);
  std::cout << "urltestdata : " << reussis << " / " << total << " cas conformes, " << vues.size()
            << " exceptions listées\n";
}

TEST(Wpt, toascii) {
  const auto donnees = lire_donnees_wpt("toascii.json");
  ASSERT_TRUE(donnees.is_array()) << "toascii.json introuvable ou illisible : " << chemin_donnees_wpt("toascii.json");
  const auto attendues = entrees(exceptions_ascii);
  std::set<std::string> vues;
  int total = 0;
  int reussis = 0;
  for (const auto& cas : donnees) {
    if (!cas.is_object()) continue;
    ++total;
    const auto entree = cas["input"].get<std::string>();
    const auto resultat = analyser("https://" + entree + "/x");
    std::string probleme;
    if (cas["output"].is_null()) {
      if (resultat) probleme = "acceptée avec l'hôte «" + resultat->hostname() + "»";
    } else if (!resultat) {
      probleme = "refusée : " + resultat.error();
    } else {
      const auto voulu = cas["output"].get<std::string>();
      if (resultat->hostname() != voulu || resultat->host() != voulu || resultat->pathname() != "/x")
        probleme = "hôte «" + resultat->hostname() + "» au lieu de «" + voulu + "»";
    }
    if (attendues.contains(entree)) {
      vues.insert(entree);
      EXPECT_FALSE(probleme.empty()) << "exception listée qui passe désormais : «" << entree << "» ("
                                      << attendues.at(entree) << ")";
      continue;
    }
    if (probleme.empty()) {
      ++reussis;
    } else {
      ADD_FAILURE() << "domaine «" << entree << "» : " << probleme;
    }
  }
  for (const auto& exception : attendues)
    EXPECT_TRUE(vues.contains(exception.first)) << "exception absente des données : " << exception.first;
  EXPECT_GT(total, 50);
  std::cout << "toascii : " << reussis << " / " << total << " cas conformes, " << vues.size()
            << " exceptions listées\n";
}

}  // namespace

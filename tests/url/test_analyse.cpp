// The parsed record and its errors, beyond what the serialised components show.
#include <gtest/gtest.h>

#include "url/url.hpp"

namespace vxg::url {
// Readable hosts in failure messages.
void PrintTo(const Hote& hote, std::ostream* flux) {
  *flux << "«" << serialiser_hote(hote) << "» (sorte " << hote.index() << ")";
}
}  // namespace vxg::url

namespace {

using namespace vxg::url;

TEST(Analyse, remplit_l_enregistrement) {
  const auto url = analyser("  HTTPS://us%65r:pa ss@EXAMPLE.com:8080/a/./b/../c?q=1 2#f g\n");
  ASSERT_TRUE(url) << url.error();
  EXPECT_EQ(url->schema, "https");
  EXPECT_EQ(url->nom_utilisateur, "us%65r");
  EXPECT_EQ(url->mot_de_passe, "pa%20ss");
  EXPECT_EQ(url->hote, Hote(Domaine{"example.com"}));
  EXPECT_EQ(url->numero_port, 8080);
  EXPECT_EQ(url->chemin, Chemin(std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(url->requete, "q=1%202");
  EXPECT_EQ(url->fragment, "f%20g");
  EXPECT_EQ(url->href(), "https://us%65r:pa%20ss@example.com:8080/a/c?q=1%202#f%20g");
  EXPECT_EQ(url->origin(), "https://example.com:8080");
}

TEST(Analyse, types_d_hote) {
  const std::pair<const char*, Hote> table[] = {
      {"http://192.168.0.1/", Ipv4{0xC0A80001}},
      {"http://0x7f.1/", Ipv4{0x7F000001}},
      {"http://4294967295/", Ipv4{0xFFFFFFFF}},
      {"http://[::1]/", Ipv6{{0, 0, 0, 0, 0, 0, 0, 1}}},
      {"http://[::ffff:1.2.3.4]/", Ipv6{{0, 0, 0, 0, 0, 0xFFFF, 0x0102, 0x0304}}},
      {"sc://H%41/", HoteOpaque{"H%41"}},
      {"sc://\xC3\xA9/", HoteOpaque{"%C3%A9"}},
      {"file:///x", HoteVide{}},
      {"file://localhost/x", HoteVide{}},
      {"http://B\xC3\xBC" "cher.DE/", Domaine{"xn--bcher-kva.de"}},
      {"http://%62%C3%BC.de/", Domaine{"xn--b-eha.de"}},
  };
  for (const auto& [entree, attendu] : table) {
    const auto url = analyser(entree);
    ASSERT_TRUE(url) << entree << " : " << url.error();
    EXPECT_EQ(url->hote, attendu) << entree;
  }
  const auto sans_hote = analyser("mailto:x@y");
  ASSERT_TRUE(sans_hote);
  EXPECT_FALSE(sans_hote->hote.has_value());
  EXPECT_TRUE(sans_hote->a_chemin_opaque());
}

TEST(Analyse, serialisation_ipv6_compresse_la_premiere_plus_longue_suite_de_zeros) {
  const std::pair<const char*, const char*> table[] = {
      {"[1:0:0:2:0:0:0:3]", "[1:0:0:2::3]"},
      {"[0:0:1:0:0:1:0:0]", "[::1:0:0:1:0:0]"},
      {"[1:0:2:0:3:0:4:0]", "[1:0:2:0:3:0:4:0]"},
      {"[0:0:0:0:0:0:0:0]", "[::]"},
      {"[1:2:3:4:5:6:7::]", "[1:2:3:4:5:6:7:0]"},
      {"[ABCD::0:0:1]", "[abcd::1]"},
  };
  for (const auto& [hote, attendu] : table) {
    const auto url = analyser(std::string("http://") + hote + "/");
    ASSERT_TRUE(url) << hote << " : " << url.error();
    EXPECT_EQ(url->hostname(), attendu) << hote;
  }
}

TEST(Analyse, port_par_defaut_omis) {
  const std::pair<const char*, std::optional<std::uint16_t>> table[] = {
      {"https://h:443/", std::nullopt}, {"https://h:0443/", std::nullopt}, {"http://h:443/", 443},
      {"ws://h:80/", std::nullopt},     {"ftp://h:21/", std::nullopt},     {"sc://h:80/", 80},
      {"http://h:/", std::nullopt},     {"http://h:65535/", 65535},
  };
  for (const auto& [entree, attendu] : table) {
    const auto url = analyser(entree);
    ASSERT_TRUE(url) << entree << " : " << url.error();
    EXPECT_EQ(url->numero_port, attendu) << entree;
  }
}

TEST(Analyse, utf8_invalide_devient_le_caractere_de_remplacement) {
  const auto url = analyser("https://h/a\xFF?b\xC3#c\xE2\x82");
  ASSERT_TRUE(url) << url.error();
  EXPECT_EQ(url->href(), "https://h/a%EF%BF%BD?b%EF%BF%BD#c%EF%BF%BD");
  // In a host the replacement character is not a valid domain.
  EXPECT_FALSE(analyser("https://a\xFF.com/"));
  EXPECT_FALSE(analyser("https://a%FF.com/"));
}

TEST(Analyse, erreurs_en_valeur) {
  const std::pair<const char*, const char*> table[] = {
      {"", "schéma manquant"},
      {"a/b", "schéma manquant"},
      {"http://h:65536/", "port"},
      {"http://h:8a/", "port"},
      {"http://user@/", "hôte manquant"},
      {"http://[::1/", "IPv6"},
      {"http://1.2.3.256/", "IPv4"},
      {"http://a<b/", "interdit"},
      {"http://\xE2\x98\x83%00/", "nom de domaine invalide"},
  };
  for (const auto& [entree, extrait] : table) {
    const auto url = analyser(entree);
    ASSERT_FALSE(url) << entree << " acceptée : " << url->href();
    EXPECT_NE(url.error().find(extrait), std::string::npos) << entree << " : " << url.error();
  }
}

// The whole text, as a bug report quotes it: the host's own reason follows the URL's.
TEST(Analyse, erreurs_octet_pour_octet) {
  const std::pair<const char*, const char*> table[] = {
      {"", "URL invalide : schéma manquant"},
      {"http://h:65536/", "URL invalide : port supérieur à 65535"},
      {"http://h:8a/", "URL invalide : port non numérique"},
      {"http://user@/", "URL invalide : hôte manquant après les identifiants"},
      {"http:///", "URL invalide : hôte manquant"},
      {"http://[::1/", "URL invalide : adresse IPv6 invalide : « ] » manquant"},
      {"http://[1:2]/", "URL invalide : adresse IPv6 invalide : moins de huit groupes"},
      {"http://[1::2::3]/", "URL invalide : adresse IPv6 invalide : « :: » en double"},
      {"http://[::1.2.3.256]/", "URL invalide : adresse IPv6 invalide : octet IPv4 supérieur à 255"},
      {"http://1.2.3.4.5/", "URL invalide : adresse IPv4 invalide : plus de quatre parties"},
      {"http://1.2.3.256/", "URL invalide : adresse IPv4 invalide : valeur hors limites"},
      {"http://1.2.x.4/", "URL invalide : adresse IPv4 invalide : partie non numérique"},
      {"http://a<b/", "URL invalide : hôte invalide : caractère interdit dans un nom de domaine"},
      {"foo://a<b/", "URL invalide : hôte invalide : caractère interdit"},
      {"http://\xE2\x98\x83%00/", "URL invalide : nom de domaine invalide : caractère nul"},
      {"http://xn--a.\xC3\xA9/", "URL invalide : nom de domaine invalide : refusé par libidn2 (IDN2_DISALLOWED)"},
  };
  for (const auto& [entree, attendu] : table) {
    const auto url = analyser(entree);
    ASSERT_FALSE(url) << entree << " acceptée : " << url->href();
    EXPECT_EQ(url.error(), attendu) << entree;
  }
}

TEST(Analyse, references_relatives) {
  const auto base = analyser("http://u:p@h:81/a/b/c?q#f");
  ASSERT_TRUE(base);
  const std::pair<const char*, const char*> table[] = {
      {"d", "http://u:p@h:81/a/b/d"},
      {"../d", "http://u:p@h:81/a/d"},
      {"../../../../d", "http://u:p@h:81/d"},
      {"?r", "http://u:p@h:81/a/b/c?r"},
      {"#g", "http://u:p@h:81/a/b/c?q#g"},
      {"", "http://u:p@h:81/a/b/c?q"},
      {"//autre/x", "http://autre/x"},
      {"\\x", "http://u:p@h:81/x"},
      {"https:x", "https://x/"},
  };
  for (const auto& [entree, attendu] : table) {
    const auto url = analyser(entree, &*base);
    ASSERT_TRUE(url) << entree << " : " << url.error();
    EXPECT_EQ(url->href(), attendu) << entree;
  }
  const auto opaque = analyser("mailto:x");
  ASSERT_TRUE(opaque);
  EXPECT_FALSE(analyser("y", &*opaque));
  EXPECT_EQ(analyser("#y", &*opaque)->href(), "mailto:x#y");
}

TEST(Analyse, lettres_de_lecteur_des_fichiers) {
  const auto base = analyser("file:///C:/a/b");
  ASSERT_TRUE(base);
  const std::pair<const char*, const char*> table[] = {
      {"..", "file:///C:/"},
      {"../../..", "file:///C:/"},
      {"/x", "file:///C:/x"},
      {"D|/x", "file:///D:/x"},
      {"file://C|/x", "file:///C:/x"},
      {"file://host/%2e%2E/x", "file://host/x"},
  };
  for (const auto& [entree, attendu] : table) {
    const auto url = analyser(entree, &*base);
    ASSERT_TRUE(url) << entree << " : " << url.error();
    EXPECT_EQ(url->href(), attendu) << entree;
  }
}

TEST(Analyse, origine) {
  const std::pair<const char*, const char*> table[] = {
      {"https://h:443/x", "https://h"},      {"ws://[::1]:81/", "ws://[::1]:81"},
      {"file:///x", "null"},                 {"sc://h/", "null"},
      {"blob:https://h:8443/id", "https://h:8443"}, {"blob:ws://h/", "null"},
      {"blob:nonsense", "null"},
  };
  for (const auto& [entree, attendu] : table) {
    const auto url = analyser(entree);
    ASSERT_TRUE(url) << entree << " : " << url.error();
    EXPECT_EQ(url->origin(), attendu) << entree;
  }
}

}  // namespace

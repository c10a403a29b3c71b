// Which addresses the download accepts, and where it looks for the signature and the served name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "telechargement/nom_servi.hpp"
#include "telechargement/origine.hpp"
#include "telechargement/telechargement.hpp"

using namespace vxg;

namespace {

TEST(Origine, TableDesAdresses) {
  const std::string locale = "https://127.0.0.1:8443";
  const std::string production = "https://vexora.example";
  struct Cas {
    std::string origine;
    std::string adresse;
    bool acceptee;
  };
  const Cas cas[] = {
      {locale, "https://127.0.0.1:8443/telechargements/vexora-kestrad.zip", true},
      {locale, "  https://127.0.0.1:8443/a.zip\n", true},
      {locale, "\xC2\xA0https://127.0.0.1:8443/a.zip\xE3\x80\x80", true},
      {locale, "https://0x7f.0.0.1:8443/a.zip", true},
      {locale, "https://127.0.0.1:8444/a.zip", false},
      {locale, "https://127.0.0.1/a.zip", false},
      {locale, "https://127.0.0.1:443/a.zip", false},
      {locale, "http://127.0.0.1:8443/a.zip", false},
      {locale, "https://joueur@127.0.0.1:8443/a.zip", false},
      {locale, "https://joueur:secret@127.0.0.1:8443/a.zip", false},
      {locale, "https://:secret@127.0.0.1:8443/a.zip", false},
      {locale, "https://localhost:8443/a.zip", false},
      {locale, "pas une adresse", false},
      {locale, "", false},
      {production, "https://vexora.example/a.zip", true},
      {production, "https://vexora.example:443/a.zip", true},
      {production, "https://VEXORA.Example/a.zip", true},
      {production, "https://cdn.vexora.example/a.zip", false},
      {production, "https://vexora.example.autre.example/a.zip", false},
      {production, "https://vexora.example:8443/a.zip", false},
      {production, "https://vexora.example./a.zip", false},
      {production, "wss://vexora.example/a.zip", false},
  };
  for (const auto& c : cas) {
    auto r = verifier_origine(c.adresse, c.origine);
    EXPECT_EQ(r.has_value(), c.acceptee) << c.adresse;
    if (!r) {
      EXPECT_EQ(r.error(), "Téléchargement refusé : seule une adresse " + c.origine + "/ est autorisée.");
    }
  }
}

TEST(Origine, AdresseDeLaSignature) {
  const std::pair<const char*, const char*> cas[] = {
      {"https://127.0.0.1:8443/a/b.zip", "https://127.0.0.1:8443/a/b.zip.sig"},
      {"https://127.0.0.1:8443/a/b.zip#x", "https://127.0.0.1:8443/a/b.zip.sig#x"},
      {"https://127.0.0.1:8443/telecharger.php?id=3", "https://127.0.0.1:8443/telecharger.php?id=3&sig=1"},
      {"https://127.0.0.1:8443/telecharger.php?", "https://127.0.0.1:8443/telecharger.php?sig=1"},
      {"https://127.0.0.1:8443/", "https://127.0.0.1:8443/.sig"},
      {"https://127.0.0.1:8443/a%20b.zip", "https://127.0.0.1:8443/a%20b.zip.sig"},
  };
  for (const auto& [archive, signature] : cas) {
    auto u = verifier_origine(archive, "https://127.0.0.1:8443");
    ASSERT_TRUE(u.has_value()) << archive;
    EXPECT_EQ(url_signature(*u).href(), signature);
  }
}

TEST(NomServi, EnteteOuDernierSegment) {
  struct Cas {
    std::optional<std::string> disposition;
    std::string url;
    std::optional<std::string> nom;
  };
  const Cas cas[] = {
      {"attachment; filename=\"vexora-kestrad.zip\"", "https://h/x/y.php", "vexora-kestrad.zip"},
      {"attachment; filename=jeu.zip; size=3", "https://h/x", "jeu.zip"},
      {"attachment;filename=  \"\"jeu.zip\"\"  ", "https://h/x", "jeu.zip"},
      {"attachment; filename=\"\"", "https://h/d/b.zip", "b.zip"},
      {"attachment; filename*=UTF-8''jeu.zip", "https://h/d/b.zip", "b.zip"},
      {"attachment; filename=\"caf\xC3\xA9.zip\"", "https://h/d/b.zip", "b.zip"},
      {std::nullopt, "https://h/telechargements/vexora-kestrad.zip?x=1", "vexora-kestrad.zip"},
      {std::nullopt, "https://h/a%20b.zip", "a%20b.zip"},
      {std::nullopt, "https://h/telecharger.php", std::nullopt},
      {std::nullopt, "https://h/telecharger.PHP", "telecharger.PHP"},
      {std::nullopt, "https://h/telechargements/kestrad", std::nullopt},
      {std::nullopt, "https://h/", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(nom_servi(c.disposition, c.url), c.nom) << c.disposition.value_or("") << c.url;
}

TEST(NomServi, Comparaison) {
  using O = std::optional<std::string>;
  EXPECT_TRUE(verifier_nom(O("Jeu.ZIP"), O("jeu.zip")).has_value());
  EXPECT_TRUE(verifier_nom(O(""), O("jeu.zip")).has_value());
  EXPECT_TRUE(verifier_nom(std::nullopt, O("jeu.zip")).has_value());
  EXPECT_TRUE(verifier_nom(O("jeu.zip"), std::nullopt).has_value());
  EXPECT_EQ(verifier_nom(O("jeu.zip"), O("autre.zip")).error(),
            "Fichier refusé : le serveur a envoyé « jeu.zip » au lieu de « autre.zip ».");
  // Only ASCII letters fold: "É" and "é" differ.
  EXPECT_FALSE(verifier_nom(O("\xC3\x89t\xC3\xA9.zip"), O("\xC3\xA9t\xC3\xA9.zip")).has_value());
}

TEST(CheminTemporaire, DernierNomDeLaDestination) {
  EXPECT_EQ(chemin_temporaire("/d/_telechargements", "/d/jeux/vexora-kestrad"),
            std::filesystem::path("/d/_telechargements/vexora-kestrad.zip.part"));
  EXPECT_EQ(chemin_temporaire("/s", "/home/u/Documents/Vexora Games - Packs/zandor/"),
            std::filesystem::path("/s/zandor.zip.part"));
  EXPECT_EQ(chemin_temporaire("/s", "/"), std::filesystem::path("/s/archive.zip.part"));
  EXPECT_EQ(chemin_temporaire("/s", "/a/.."), std::filesystem::path("/s/archive.zip.part"));
#ifndef _WIN32  // bytes that are not UTF-8 exist in POSIX names only
  EXPECT_EQ(chemin_temporaire("/s", "/a/b\xFF"), std::filesystem::path("/s/b\xEF\xBF\xBD.zip.part"));
#endif
  // char8_t: UTF-8 on every system (Windows reads a plain char path in its own code page).
  EXPECT_EQ(chemin_temporaire("/s", std::filesystem::path(u8"/a/Zoé Dürr")),
            std::filesystem::path(u8"/s/Zoé Dürr.zip.part"));
}

}  // namespace

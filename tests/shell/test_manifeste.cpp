#include <gtest/gtest.h>

#include "shell/mise_a_jour/manifeste.hpp"

namespace vxg::shell {
namespace {

constexpr const char* avec_plateformes = R"({
  "version": "0.2.0", "notes": "Corrections", "pub_date": "2026-11-02T10:00:00Z",
  "url": "https://exemple.test/global", "signature": "c2lnLWdsb2JhbGU=",
  "platforms": {
    "windows-x86_64": {"url": "https://exemple.test/win.exe", "signature": "c2lnLXdpbg=="},
    "linux-x86_64": {"url": "https://exemple.test/vexora-games", "signature": "c2lnLWxpbnV4"}
  }
})";

TEST(Manifeste, NewerVersionTakesThisPlatformsEntry) {
  auto r = lire_manifeste(avec_plateformes, "0.1.1", "linux-x86_64");
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(r->has_value());
  EXPECT_EQ((*r)->version, "0.2.0");
  EXPECT_EQ((*r)->notes, "Corrections");
  EXPECT_EQ((*r)->date, "2026-11-02T10:00:00Z");
  EXPECT_EQ((*r)->url, "https://exemple.test/vexora-games");
  EXPECT_EQ((*r)->signature, "c2lnLWxpbnV4");
}

TEST(Manifeste, WithoutThisPlatformTheTopLevelEntryServes) {
  auto r = lire_manifeste(avec_plateformes, "0.1.1", "linux-aarch64");
  ASSERT_TRUE(r && r->has_value());
  EXPECT_EQ((*r)->url, "https://exemple.test/global");
  EXPECT_EQ((*r)->signature, "c2lnLWdsb2JhbGU=");
}

TEST(Manifeste, SameOrOlderVersionOffersNothing) {
  for (const char* v : {"0.1.1", "0.1.0", "0.1.1-rc.1", "0.0.9"}) {
    std::string m = std::string(R"({"version": ")") + v + R"("})";
    auto r = lire_manifeste(m, "0.1.1", "linux-x86_64");
    ASSERT_TRUE(r) << v << ": " << r.error();
    EXPECT_FALSE(r->has_value()) << v;
  }
}

TEST(Manifeste, FaultyManifestsAreErrors) {
  struct Cas {
    const char* texte;
    const char* erreur;
  };
  const Cas cas[] = {
      {"pas du json", "manifeste de mise à jour illisible"},
      {"[]", "manifeste de mise à jour illisible"},
      {R"({"notes": "x"})", "manifeste de mise à jour sans version"},
      {R"({"version": 2})", "manifeste de mise à jour sans version"},
      {R"({"version": "deux"})", "version illisible : deux"},
      {R"({"version": "0.2.0"})", "aucune mise à jour publiée pour linux-x86_64"},
      {R"({"version": "0.2.0", "url": "https://x.test/p"})", "aucune mise à jour publiée pour linux-x86_64"},
      {R"({"version": "0.2.0", "platforms": {"linux-x86_64": {"url": "https://x.test/p"}}})",
       "aucune mise à jour publiée pour linux-x86_64"},
      {R"({"version": "0.2.0", "url": "http://x.test/p", "signature": "s"})",
       "adresse de mise à jour refusée : http://x.test/p"},
      {R"({"version": "0.2.0", "url": "file:///etc/passwd", "signature": "s"})",
       "adresse de mise à jour refusée : file:///etc/passwd"},
  };
  for (const auto& c : cas) {
    auto r = lire_manifeste(c.texte, "0.1.1", "linux-x86_64");
    ASSERT_FALSE(r) << c.texte;
    EXPECT_EQ(r.error(), c.erreur) << c.texte;
  }
}

}  // namespace
}  // namespace vxg::shell

#include <gtest/gtest.h>

#include "shell/commun/adresses.hpp"

namespace vxg::shell {
namespace {

TEST(Adresses, OriginOfCanonicalUrls) {
  struct Cas {
    const char* url;
    std::optional<std::string> origine;
  };
  const Cas cas[] = {
      {"vexora://app/index.html", "vexora://app"},
      {"vexora://app", "vexora://app"},
      {"https://127.0.0.1:8443/overlay?x=1", "https://127.0.0.1:8443"},
      {"HTTPS://Service.Example:443/a", "https://service.example"},
      {"http://exemple.test:80/", "http://exemple.test"},
      {"https://user:pw@evil.test/x", "https://evil.test"},
      {"https://127.0.0.1:8443@evil.test/", "https://evil.test"},
      {"https://[::1]:8443/x", "https://[::1]:8443"},
      {"https://[::1]/x", "https://[::1]"},
      {"https://exemple.test#frag", "https://exemple.test"},
      {"about:blank", std::nullopt},
      {"mailto:a@b.test", std::nullopt},
      {"https:///x", std::nullopt},
      {"pas une adresse", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(origine(c.url), c.origine) << c.url;
}

TEST(Adresses, OpenerTakesOnlyWebMailAndPhoneAddresses) {
  for (const char* ok : {"https://exemple.test/facture", "http://exemple.test", "HTTPS://EXEMPLE.TEST/",
                         "mailto:aide@exemple.test", "tel:+33123456789"})
    EXPECT_TRUE(verifier_adresse_ouvrable(ok)) << ok;
  for (const char* non : {"file:///etc/passwd", "javascript:alert(1)", "vexora://app/index.html", "ftp://x.test/",
                          "https:exemple.test", "mailto:", "https://exemple.test/a b", "https://x.test/\n",
                          "/chemin/relatif", "", "smb://serveur/partage", "data:text/html,x"}) {
    auto r = verifier_adresse_ouvrable(non);
    ASSERT_FALSE(r) << non;
    EXPECT_EQ(r.error().rfind("adresse refusée", 0), 0u) << r.error();
  }
}

TEST(Adresses, NavigationRule) {
  const std::string service = "https://127.0.0.1:8443";
  struct Cas {
    const char* url;
    bool clic;
    bool nouvelle;
    Navigation attendu;
  };
  const Cas cas[] = {
      {"vexora://app/index.html", false, false, Navigation::autoriser},
      {"vexora://app/index.html?lang=fr", true, false, Navigation::autoriser},
      {"vexora://autre/index.html", false, false, Navigation::refuser},
      // Overlay pages of the service load into frames.
      {"https://127.0.0.1:8443/overlay/kestrad", false, false, Navigation::autoriser},
      // A click on a service link does not take the window away from the application.
      {"https://127.0.0.1:8443/facture/12", true, false, Navigation::ouvrir_dehors},
      {"https://127.0.0.1:8443/facture/12", false, true, Navigation::ouvrir_dehors},
      {"https://ailleurs.test/", false, false, Navigation::refuser},
      {"https://ailleurs.test/", true, false, Navigation::ouvrir_dehors},
      {"https://ailleurs.test/", false, true, Navigation::ouvrir_dehors},
      {"mailto:aide@exemple.test", true, false, Navigation::ouvrir_dehors},
      {"file:///etc/passwd", true, false, Navigation::refuser},
      {"javascript:alert(1)", false, true, Navigation::refuser},
      {"vexora://app/index.html", false, true, Navigation::refuser},
      {"about:blank", false, false, Navigation::refuser},
  };
  for (const auto& c : cas)
    EXPECT_EQ(decider_navigation({c.url, c.clic, c.nouvelle}, service), c.attendu)
        << c.url << " clic=" << c.clic << " nouvelle=" << c.nouvelle;
}

}  // namespace
}  // namespace vxg::shell

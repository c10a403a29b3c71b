#include <gtest/gtest.h>

#include "shell/commun/adresses.hpp"

namespace vxg::shell {

void PrintTo(Navigation n, std::ostream* os) {
  *os << (n == Navigation::autoriser ? "autoriser" : n == Navigation::refuser ? "refuser" : "ouvrir_dehors");
}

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

TEST(Adresses, OpenerGetsTheAddressAsTheParserWritesIt) {
  struct Cas {
    const char* url;
    const char* ouverte;
  };
  const Cas cas[] = {
      {"https://exemple.test/facture", "https://exemple.test/facture"},
      {"HTTPS://Exemple.TEST/a/./b/../c", "https://exemple.test/a/c"},
      {"https://exemple.test", "https://exemple.test/"},
      {"https://0x7f.1:8443/cgv.php#x", "https://127.0.0.1:8443/cgv.php#x"},
      {"https://bücher.test/é?q=ü", "https://xn--bcher-kva.test/%C3%A9?q=%C3%BC"},
      {"https://evil.test\\@127.0.0.1:8443/", "https://evil.test/@127.0.0.1:8443/"},
      {"mailto:aide@exemple.test", "mailto:aide@exemple.test"},
      {"tel:+33123456789", "tel:+33123456789"},
  };
  for (const auto& c : cas) {
    auto r = adresse_ouvrable(c.url);
    ASSERT_TRUE(r) << c.url << " : " << r.error();
    EXPECT_EQ(*r, c.ouverte) << c.url;
  }
  // Written well enough for the first look, refused by the parser.
  for (const char* non : {"https://[::1/x", "http://exemple.test:99999/", "https://exemple.test:8x/"}) {
    auto r = adresse_ouvrable(non);
    ASSERT_FALSE(r) << non;
    EXPECT_EQ(r.error().rfind("adresse refusée", 0), 0u) << r.error();
    EXPECT_FALSE(verifier_adresse_ouvrable(non)) << non;
  }
}

TEST(Adresses, NavigationRule) {
  const std::string service = "https://127.0.0.1:8443";
  struct Cas {
    const char* url;
    bool clic;
    bool nouvelle;
    bool geste;
    Navigation attendu;
  };
  const Cas cas[] = {
      {"vexora://app/index.html", false, false, false, Navigation::autoriser},
      {"vexora://app/index.html?lang=fr", true, false, true, Navigation::autoriser},
      {"vexora://autre/index.html", false, false, false, Navigation::refuser},
      // Overlay pages of the service load into frames.
      {"https://127.0.0.1:8443/overlay/kestrad", false, false, false, Navigation::autoriser},
      // A click on a service link does not take the window away from the application.
      {"https://127.0.0.1:8443/facture/12", true, false, true, Navigation::ouvrir_dehors},
      {"https://127.0.0.1:8443/facture/12", false, true, true, Navigation::ouvrir_dehors},
      {"https://ailleurs.test/", false, false, false, Navigation::refuser},
      {"https://ailleurs.test/", true, false, true, Navigation::ouvrir_dehors},
      {"https://ailleurs.test/", false, true, true, Navigation::ouvrir_dehors},
      {"mailto:aide@exemple.test", true, false, true, Navigation::ouvrir_dehors},
      {"file:///etc/passwd", true, false, true, Navigation::refuser},
      {"javascript:alert(1)", false, true, true, Navigation::refuser},
      {"vexora://app/index.html", false, true, true, Navigation::refuser},
      {"about:blank", false, false, false, Navigation::refuser},
  };
  for (const auto& c : cas)
    EXPECT_EQ(decider_navigation({c.url, c.clic, c.nouvelle, c.geste}, service), c.attendu)
        << c.url << " clic=" << c.clic << " nouvelle=" << c.nouvelle << " geste=" << c.geste;
}

// What a script may do from the overlay's frame, against what the user does; and the window's page,
// which stays on the application whatever its frames load.
TEST(Adresses, OnlyTheUserSendsAnAddressOutAndThePageStaysOnTheApplication) {
  const std::string service = "https://127.0.0.1:8443";
  enum Qui : bool { script = false, utilisateur = true };
  enum Ou : bool { cadre = false, page = true };
  struct Cas {
    const char* url;
    Qui qui;
    bool clic;
    bool nouvelle;
    Ou ou;
    Navigation attendu;
  };
  const Cas cas[] = {
      // A frame's script navigating (a followed link to the engine) or opening a window.
      {"https://ailleurs.test/", script, true, false, cadre, Navigation::refuser},
      {"https://ailleurs.test/", script, false, true, cadre, Navigation::refuser},
      {"http://ailleurs.test/", script, true, false, cadre, Navigation::refuser},
      {"mailto:a@ailleurs.test", script, true, false, cadre, Navigation::refuser},
      {"tel:+33123456789", script, true, false, cadre, Navigation::refuser},
      {"https://ailleurs.test/", script, true, false, page, Navigation::refuser},
      // The same, clicked by the user.
      {"https://ailleurs.test/", utilisateur, true, false, cadre, Navigation::ouvrir_dehors},
      {"https://ailleurs.test/", utilisateur, false, true, cadre, Navigation::ouvrir_dehors},
      {"http://ailleurs.test/", utilisateur, true, false, cadre, Navigation::ouvrir_dehors},
      {"mailto:a@ailleurs.test", utilisateur, true, false, cadre, Navigation::ouvrir_dehors},
      {"tel:+33123456789", utilisateur, false, true, cadre, Navigation::ouvrir_dehors},
      {"https://ailleurs.test/", utilisateur, true, false, page, Navigation::ouvrir_dehors},
      {"javascript:alert(1)", utilisateur, true, false, cadre, Navigation::refuser},
      {"file:///etc/passwd", utilisateur, false, true, page, Navigation::refuser},
      // A navigation the user did not ask for opens nothing, even without a script behind it.
      {"https://ailleurs.test/", utilisateur, false, false, cadre, Navigation::refuser},
      // The service's pages: in a frame, never as the window's page.
      {"https://127.0.0.1:8443/launcher/kestrad/overlay/", script, false, false, cadre, Navigation::autoriser},
      {"https://127.0.0.1:8443/launcher/kestrad/overlay/", script, false, false, page, Navigation::refuser},
      {"https://127.0.0.1:8443/launcher/kestrad/overlay/", utilisateur, false, false, page, Navigation::refuser},
      {"https://ailleurs.test/", script, false, false, page, Navigation::refuser},
      {"about:blank", script, false, false, page, Navigation::refuser},
      {"vexora://app/index.html", script, false, false, page, Navigation::autoriser},
      {"VEXORA://app/index.html#/jeu", utilisateur, true, false, page, Navigation::autoriser},
      // Judged as the parser (and the engine) reads it, not by its look.
      {"https://evil.test\\@127.0.0.1:8443/overlay", script, false, false, cadre, Navigation::refuser},
      {"https://127.0.0.1:8443\\@evil.test/overlay", script, false, false, cadre, Navigation::autoriser},
      {"HTTPS://127.0.0.1:08443/overlay", script, false, false, cadre, Navigation::autoriser},
      {"https://[::1/x", utilisateur, true, false, cadre, Navigation::refuser},
  };
  for (const auto& c : cas) {
    DemandeNavigation d{c.url, c.clic, c.nouvelle, c.qui == utilisateur, c.ou == page};
    EXPECT_EQ(decider_navigation(d, service), c.attendu)
        << c.url << (c.qui == utilisateur ? " utilisateur" : " script") << " clic=" << c.clic
        << " nouvelle=" << c.nouvelle << (c.ou == page ? " page" : " cadre");
  }
}

}  // namespace
}  // namespace vxg::shell

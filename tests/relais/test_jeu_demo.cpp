#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "jeu_demo.hpp"
#include "outils_test.hpp"

namespace vxg::jeu_demo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string executable = VXG_BINARY_DIR "/outils/jeu-demo/jeu-demo" VXG_EXE;

// Each test gets its own directory: the process id separates test runs going on together, the
// random number separates directories within one run. Removal takes an error code so that the
// destructor does not throw on a file still in use.
struct Dossier {
  fs::path chemin;
  Dossier() {
    chemin = fs::temp_directory_path() / ("jeu-demo-" + std::to_string(getpid()) + "-" + std::to_string(rand()));
    fs::create_directories(chemin);
  }
  ~Dossier() {
    std::error_code e;
    fs::remove_all(chemin, e);
  }
};

// Without a reply the result is empty and status keeps its earlier value, so callers set it
// beforehand.
std::string get(std::uint16_t port, const std::string& cible, int* status = nullptr) {
  httplib::Client c("127.0.0.1", port);
  auto r = c.Get(cible.c_str());
  if (!r) return "";
  if (status) *status = r->status;
  return r->body;
}

TEST(JeuDemo, SansArgumentsLitJeuJsonACoteDeLExecutable) {
  Dossier d;
  fs::copy_file(executable, d.chemin / ("jeu-demo" VXG_EXE));
  const auto port = test::port_libre();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program starts.
  std::ofstream(d.chemin / "jeu.json") << R"({"court":"bromli","port":)" << port << R"(,"nom":"VEXORA BROMLI"})";
  // The child runs from "/", so it can find jeu.json only by looking beside its own executable.
  test::Processus jeu((d.chemin / ("jeu-demo" VXG_EXE)).string(), {}, "/");
  ASSERT_TRUE(test::attendre_ecoute(port));
  // Taking the start line off the output leaves the request's line as the next one read.
  ASSERT_TRUE(jeu.ligne());  // the start line
  int status = 0;
  EXPECT_EQ(get(port, "/fruit?username=Luna%20B&d=5", &status), "VEXORA BROMLI : fruit reçu");
  EXPECT_EQ(status, 200);
  auto ligne = jeu.ligne();
  ASSERT_TRUE(ligne);
  // Parameters are printed decoded and in the order of the address, as a list of pairs.
  EXPECT_EQ(*ligne, R"({"methode":"GET","route":"fruit","parametres":[["username","Luna B"],["d","5"]]})");
  get(port, "/nope", &status);
  EXPECT_EQ(status, 404);
  get(port, "/etat", &status);
  EXPECT_EQ(status, 404);  // only kestrad has a state
}

TEST(JeuDemo, KestradEtatEtMoi) {
  const auto port = test::port_libre();
  test::Processus jeu(executable, {"--court", "kestrad", "--port", std::to_string(port), "--etat", "lobby"});
  ASSERT_TRUE(test::attendre_ecoute(port));
  auto etat = json::parse(get(port, "/etat"), nullptr, false);
  ASSERT_TRUE(etat.is_object());
  EXPECT_EQ(etat["mode"], "versus");
  EXPECT_EQ(etat["versus"]["etat"], "lobby");
  EXPECT_TRUE(etat["versus"]["adv"].is_null());
  int status = 0;
  get(port, "/moi?username=Streamer.X", &status);
  EXPECT_EQ(status, 200);
  // The name given to /moi is kept by the running program and shows up in a later /etat.
  EXPECT_EQ(json::parse(get(port, "/etat"))["versus"]["moi"]["pseudo"], "Streamer.X");
}

// With a period of 2 seconds the state's rank is the elapsed time divided by 2: 3 s gives rank 1,
// solo; 9 s gives rank 4, fin; 10 s goes back to menu after five states. Setting etat stops the
// cycle.
TEST(JeuDemo, EtatsQuiSeSuivent) {
  Reglages r;
  r.periode = std::chrono::seconds(2);
  EXPECT_EQ(etat_du_moment(r, std::chrono::seconds(0)), "menu");
  EXPECT_EQ(etat_du_moment(r, std::chrono::seconds(3)), "solo");
  EXPECT_EQ(etat_du_moment(r, std::chrono::seconds(9)), "fin");
  EXPECT_EQ(etat_du_moment(r, std::chrono::seconds(10)), "menu");
  r.etat = "partie";
  EXPECT_EQ(etat_du_moment(r, std::chrono::seconds(3)), "partie");
  for (const auto& nom : etats_kestrad) {
    auto e = json::parse(etat_kestrad(nom, "moi"));
    EXPECT_TRUE(e.contains("scene") && e.contains("mode") && e.contains("versus")) << nom;
    EXPECT_EQ(e["mode"] == "versus", nom != "menu" && nom != "solo") << nom;
  }
}

TEST(JeuDemo, Options) {
  auto r = appliquer_options({}, {"--court", "grux", "--port", "5000", "--etat", "fin"});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->court, "grux");
  EXPECT_EQ(r->port, 5000);
  // The refusals are, in order, a port above 65535, an unknown state, an option without its value
  // and an unknown option.
  EXPECT_FALSE(appliquer_options({}, {"--port", "70000"}));
  EXPECT_FALSE(appliquer_options({}, {"--etat", "pause"}));
  EXPECT_FALSE(appliquer_options({}, {"--court"}));
  EXPECT_FALSE(appliquer_options({}, {"--bruit", "1"}));
  // The short name alone is enough to fill in the port and the full name; it is matched with its
  // case, so GRUX finds nothing.
  auto complet = completer(*appliquer_options({}, {"--court", "grux"}));
  ASSERT_TRUE(complet);
  EXPECT_EQ(complet->port, 4244);
  EXPECT_EQ(complet->nom, "GRUX TANVEL");
  EXPECT_FALSE(completer(*appliquer_options({}, {"--court", "GRUX"})));
}

// Four unusable files: broken JSON, no short name, a negative port and a file that does not exist.
TEST(JeuDemo, JeuJsonIllisible) {
  Dossier d;
  std::ofstream(d.chemin / "a.json") << "{";
  std::ofstream(d.chemin / "b.json") << R"({"port":1})";
  std::ofstream(d.chemin / "c.json") << R"({"court":"kestrad","port":-1})";
  EXPECT_FALSE(lire_jeu_json(d.chemin / "a.json"));
  EXPECT_FALSE(lire_jeu_json(d.chemin / "b.json"));
  EXPECT_FALSE(lire_jeu_json(d.chemin / "c.json"));
  EXPECT_FALSE(lire_jeu_json(d.chemin / "absent.json"));
}

}  // namespace
}  // namespace vxg::jeu_demo

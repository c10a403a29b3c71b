#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The back end is built in layers, in the order the build lists them (VXG_COUCHES): a room may
// include those before it, never one after it, so that a change low down never needs a change high up
// and no cycle can form. The shell sits on top; within it, what all windows share (commun) never
// reaches into one toolkit's window.
namespace {

std::vector<std::string> couches() {
  std::vector<std::string> liste;
  std::stringstream ss(VXG_COUCHES);
  for (std::string c; std::getline(ss, c, ',');) liste.push_back(c);
  liste.push_back("shell");
  return liste;
}

struct Inclusion {
  std::string fichier;  // relative to src/
  std::string piece;    // room of the file ("shell/commun" for the shell's own parts)
  std::string cible;    // room it includes
};

std::string piece_de(const std::filesystem::path& relatif) {
  auto it = relatif.begin();
  std::string piece = it->string();
  if (piece == "shell" && std::next(it) != relatif.end() && std::next(std::next(it)) != relatif.end())
    piece += "/" + std::next(it)->string();
  return piece;
}

std::vector<Inclusion> inclusions(const std::filesystem::path& racine) {
  static const std::regex include(R"re(#include\s+"([a-z_]+)/([a-z_]+/)?)re");
  std::vector<Inclusion> liste;
  for (const auto& f : std::filesystem::recursive_directory_iterator(racine)) {
    const auto ext = f.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    const auto relatif = std::filesystem::relative(f.path(), racine);
    if (std::distance(relatif.begin(), relatif.end()) < 2) continue;  // main.cpp: the program itself
    std::ifstream in(f.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string source = ss.str();
    for (std::sregex_iterator m(source.begin(), source.end(), include), fin; m != fin; ++m) {
      std::string cible = (*m)[1];
      if (cible == "shell" && (*m)[2].matched) cible += "/" + std::string((*m)[2]).substr(0, (*m)[2].length() - 1);
      liste.push_back({relatif.generic_string(), piece_de(relatif), cible});
    }
  }
  return liste;
}

// The rank of a room; the shell's parts rank with the shell, commun below each window.
int rang(const std::vector<std::string>& ordre, const std::string& piece) {
  const std::string racine = piece.substr(0, piece.find('/'));
  auto it = std::find(ordre.begin(), ordre.end(), racine);
  if (it == ordre.end()) return -1;
  int r = static_cast<int>(it - ordre.begin()) * 2;
  if (piece.starts_with("shell/") && piece != "shell/commun") ++r;
  return r;
}

TEST(Couches, AucuneInclusionNeRemonte) {
  const auto ordre = couches();
  const auto liste = inclusions(std::filesystem::path(VXG_SOURCE_DIR) / "src");
  ASSERT_GT(liste.size(), 100u) << "the sources were not found";
  std::vector<std::string> remontees, inconnues;
  for (const Inclusion& i : liste) {
    const int de = rang(ordre, i.piece), vers = rang(ordre, i.cible);
    if (de < 0) inconnues.push_back(i.fichier);
    else if (vers < 0) continue;  // a generated header ("genere/…") or a library's
    else if (vers > de) remontees.push_back(i.fichier + " → " + i.cible);
  }
  EXPECT_TRUE(remontees.empty()) << [&] {
    std::string s = "includes running back up:\n";
    for (const auto& r : remontees) s += "  " + r + "\n";
    return s;
  }();
  // A new room joins the build's list, which sets its place among the others.
  EXPECT_TRUE(inconnues.empty()) << "a room outside the build's list: " << inconnues.front();
}

TEST(Couches, LeRangSuitLOrdreDuBuild) {
  const std::vector<std::string> ordre{"texte", "relais", "app", "shell"};
  EXPECT_LT(rang(ordre, "texte"), rang(ordre, "relais"));
  EXPECT_LT(rang(ordre, "app"), rang(ordre, "shell/commun"));
  EXPECT_LT(rang(ordre, "shell/commun"), rang(ordre, "shell/gtk"));
  EXPECT_EQ(rang(ordre, "genere"), -1);
}

}  // namespace

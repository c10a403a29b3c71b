#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "../commun/plateforme_test.hpp"

namespace vxg {
namespace {

// The real program, run as a user would: exit code, standard output and error.
struct Sortie {
  int code;
  std::string sortie;
  std::string erreurs;
};

Sortie executer_programme(const std::string& arguments, const std::string& entree = "") {
  test::DossierTemporaire tmp;
  const auto dehors = tmp.chemin() / "sortie";
  const auto err = tmp.chemin() / "erreurs";
  const auto in = tmp.chemin() / "entree";
  std::FILE* f = std::fopen(in.c_str(), "w");
  std::fputs(entree.c_str(), f);
  std::fclose(f);
  std::string ligne = "HOME='" + tmp.chemin().string() + "' XDG_DATA_HOME='" + (tmp.chemin() / "xdg").string() +
                      "' '" VXG_BINARY_DIR "/vexora-games' " + arguments + " <'" + in.string() + "' >'" +
                      dehors.string() + "' 2>'" + err.string() + "'";
  int statut = std::system(ligne.c_str());
  auto lire = [](const std::filesystem::path& p) {
    std::string s;
    if (std::FILE* g = std::fopen(p.c_str(), "r")) {
      std::array<char, 4096> b;
      std::size_t n;
      while ((n = std::fread(b.data(), 1, b.size(), g)) > 0) s.append(b.data(), n);
      std::fclose(g);
    }
    return s;
  };
  return {WEXITSTATUS(statut), lire(dehors), lire(err)};
}

TEST(SansFenetre, CommandeReussie) {
  auto s = executer_programme("commande relais_etat");
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.sortie, "{\"erreur\":null,\"journal\":[],\"port\":7480}\n");
  s = executer_programme("commande session_ouverte '{}'");
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.sortie, "false\n");
}

TEST(SansFenetre, CommandeEnErreur) {
  auto s = executer_programme("commande pack_present '{\"slug\":5}'");
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.sortie, "");
  EXPECT_EQ(s.erreurs, "commande pack_present : l'argument « slug » doit être une chaîne\n");
  s = executer_programme("commande nulle");
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.erreurs, "commande inconnue : nulle\n");
}

TEST(SansFenetre, ConsoleContinueApresUneLigneIllisible) {
  auto s = executer_programme("console",
                              "{\"commande\":\"session_ouverte\"}\n"
                              "pas du json\n"
                              "{\"commande\":\"relais_vider\",\"arguments\":{}}\n"
                              "{\"commande\":\"api\",\"arguments\":{\"chemin\":\"x\"}}\n");
  EXPECT_EQ(s.code, 0);
  std::vector<nlohmann::json> lignes;
  std::istringstream flux(s.sortie);
  for (std::string l; std::getline(flux, l);) lignes.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lignes.size(), 4u) << s.sortie;
  EXPECT_EQ(lignes[0], nlohmann::json::parse(R"({"resultat":false})"));
  EXPECT_TRUE(lignes[1].contains("erreur"));
  EXPECT_EQ(lignes[2], nlohmann::json::parse(R"({"resultat":null})"));
  EXPECT_EQ(lignes[3], nlohmann::json::parse(R"({"erreur":"commande api : argument « corps » manquant"})"));
}

}  // namespace
}  // namespace vxg

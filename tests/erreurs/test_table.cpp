#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "erreurs/erreurs.hpp"

namespace {

using vxg::Erreur;

TEST(TableErreurs, RemplitLesPartiesVariablesDansLOrdre) {
  struct Cas {
    std::string_view modele;
    std::vector<std::string_view> valeurs;
    std::string attendu;
  };
  for (const Cas& c : std::vector<Cas>{
           {"Jeu inconnu", {}, "Jeu inconnu"},
           {"Le port {port} est pris ({e}).", {"7480", "Address in use"}, "Le port 7480 est pris (Address in use)."},
           {"{e}", {"Permission denied"}, "Permission denied"},
           // Braces that are no variable part stay as they are, and a value is never read again.
           {"objet {} ou {Maj} : {e}", {"{e}"}, "objet {} ou {Maj} : {e}"},
           {"fin ouverte {e", {}, "fin ouverte {e"},
       }) {
    EXPECT_EQ(vxg::remplir_erreur(c.modele, c.valeurs), c.attendu) << c.modele;
  }
  EXPECT_EQ(vxg::nombre_variables("objet {} ou {Maj} : {e}"), 1u);
  EXPECT_EQ(vxg::texte_de<Erreur::systeme>(std::string("Permission denied")), "Permission denied");
}

TEST(TableErreurs, JsonDeLaTable) {
  auto table = nlohmann::json::parse(vxg::table_erreurs_json());
  ASSERT_EQ(table.size(), vxg::table_erreurs.size());
  std::set<std::string> codes, textes;
  for (const auto& e : table) {
    const std::string code = e.at("code"), genre = e.at("genre"), texte = e.at("texte");
    EXPECT_TRUE(codes.insert(code).second) << code;
    EXPECT_TRUE(genre == "code" || genre == "phrase" || genre == "diagnostic") << code;
    // The front end finds the entry back from the bytes alone: two entries may not share a text.
    EXPECT_TRUE(textes.insert(texte).second) << "texte en double : " << texte;
    EXPECT_EQ(e.at("variables").size(), vxg::nombre_variables(texte)) << code;
    if (genre == "code") {
      EXPECT_EQ(texte, code) << "un code voyage tel quel";
    }
  }
  auto interne = std::find_if(table.begin(), table.end(), [](const auto& e) { return e["code"] == "systeme"; });
  ASSERT_NE(interne, table.end());
  EXPECT_EQ((*interne)["variables"], nlohmann::json::array({"e"}));
}

// Every error value is built from the table: no text of its own inside std::unexpected(…). Text that
// comes from elsewhere (a system message, another call's error) goes through an entry too, unless it
// is only passed along (`x.error()`).
std::string argument_apres(const std::string& source, std::size_t ouvrante) {
  int profondeur = 0;
  for (std::size_t i = ouvrante; i < source.size(); ++i) {
    char c = source[i];
    if (c == '"' || c == '\'') {
      for (++i; i < source.size() && source[i] != c; ++i)
        if (source[i] == '\\') ++i;
      continue;
    }
    if (c == '(') ++profondeur;
    if (c == ')' && --profondeur == 0) return source.substr(ouvrante + 1, i - ouvrante - 1);
  }
  return source.substr(ouvrante);
}

TEST(TableErreurs, AucuneErreurHorsDeLaTable) {
  const std::filesystem::path racine = std::filesystem::path(VXG_SOURCE_DIR) / "src";
  std::vector<std::string> hors;
  for (const auto& f : std::filesystem::recursive_directory_iterator(racine)) {
    const auto ext = f.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    if (f.path().parent_path().filename() == "erreurs") continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string source = ss.str();
    // The shell's channel sends its own refusals to the page as errors too (reponse_erreur).
    for (const std::string appel : {"std::unexpected(", "std::unexpected<std::string>(", "reponse_erreur("}) {
      for (std::size_t p = source.find(appel); p != std::string::npos; p = source.find(appel, p + 1)) {
        const std::string argument = argument_apres(source, p + appel.size() - 1);
        // A system's sentence counts too (texte_erreur, texte_erreur_windows, texte_errno): it goes through
        // the entry that says it is one.
        for (const char* interdit : {"\"", "std::string(", "strerror", ".what()", ".message()", "to_string", "texte_erreur",
                                     "texte_errno"})
          if (argument.find(interdit) != std::string::npos) {
            const auto ligne = 1 + std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(p), '\n');
            hors.push_back(std::filesystem::relative(f.path(), racine).string() + ":" + std::to_string(ligne) + " " + argument);
            break;
          }
      }
    }
  }
  EXPECT_TRUE(hors.empty()) << [&] {
    std::string s = std::to_string(hors.size()) + " erreurs bâties hors de la table :\n";
    for (const auto& h : hors) s += "  " + h + "\n";
    return s;
  }();
}

}  // namespace

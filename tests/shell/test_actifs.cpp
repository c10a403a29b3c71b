/*
 * Checks the front end's files from folder to answer: they are read in sorted order, compressed
 * with Brotli into a table, then looked up by request path and decompressed when served. The first
 * tests use temporary folders and small tables made here, where damage can be introduced on
 * purpose. The later ones run on the table built into the program and check that it holds the real
 * front end, with its bundle and pictures. The media type rules used to fill a table are tested on
 * their own at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "shell/commun/actifs.hpp"
#include "shell/commun/paquet_actifs.hpp"
#include "shell/commun/types_mime.hpp"

namespace vxg::shell {
namespace {
namespace fs = std::filesystem;

class DossierTemporaire {
public:
  DossierTemporaire() {
    // The process id separates test programs running at once, and the object's address separates
    // folders alive in the same one.
    chemin_ = fs::temp_directory_path() / ("vxg-actifs-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(chemin_);
  }
  ~DossierTemporaire() {
    // The error_code form does not throw on a removal failure, which in a destructor would end the
    // program.
    std::error_code ec;
    fs::remove_all(chemin_, ec);
  }
  const fs::path& chemin() const { return chemin_; }
  void ecrire(const std::string& relatif, const std::string& contenu) const {
    // Creates missing parent folders first, because opening a stream does not.
    fs::create_directories((chemin_ / relatif).parent_path());
    std::ofstream(chemin_ / relatif, std::ios::binary) << contenu;
  }

private:
  fs::path chemin_;
};

// A table built the way the build builds it, kept alive with its compressed bytes.
struct TableEssai {
  std::vector<std::string> compresses;
  std::vector<std::string> chemins;
  std::vector<Actif> actifs;
};

// Compresses every file first and makes the entries in a second loop, once both string vectors are
// full. No later push_back can then move the strings the entries are made from, and returning the
// table keeps them in place.
TableEssai construire(const std::vector<FichierActif>& fichiers) {
  TableEssai t;
  t.compresses.reserve(fichiers.size());
  t.chemins.reserve(fichiers.size());
  for (const auto& f : fichiers) {
    t.compresses.push_back(*compresser_brotli(f.contenu));
    t.chemins.push_back(f.chemin);
  }
  for (std::size_t i = 0; i < fichiers.size(); ++i)
    t.actifs.push_back({t.chemins[i], type_mime(t.chemins[i]), t.compresses[i], fichiers[i].contenu.size()});
  return t;
}

TEST(Actifs, FolderIsReadSortedWithSlashPaths) {
  DossierTemporaire d;
  d.ecrire("index.html", "<!doctype html>");
  d.ecrire("assets/b.js", "export const b = 2;");
  d.ecrire("assets/a.css", "body{}");
  // The length is given because the content holds a zero byte: without it the string would stop
  // after 4 bytes and not hold all 6.
  d.ecrire("cadeaux/rose fleur.png", std::string("\x89PNG\0\1", 6));
  auto f = lire_dossier_actifs(d.chemin());
  ASSERT_TRUE(f) << f.error();
  ASSERT_EQ(f->size(), 4u);
  // index.html was written first but comes last: the order is that of the paths, not of creation.
  EXPECT_EQ((*f)[0].chemin, "/assets/a.css");
  EXPECT_EQ((*f)[1].chemin, "/assets/b.js");
  EXPECT_EQ((*f)[2].chemin, "/cadeaux/rose fleur.png");
  EXPECT_EQ((*f)[2].contenu, std::string("\x89PNG\0\1", 6));
  EXPECT_EQ((*f)[3].chemin, "/index.html");
  EXPECT_FALSE(lire_dossier_actifs(d.chemin() / "absent"));
}

TEST(Actifs, ServedDecompressedWithTypeAndPolicyFlag) {
  std::string gros(200000, 'x');
  // Puts a changing letter at every seventh byte, such as 'h' at 7 and 'o' at 14, so the text is
  // not uniform yet still compresses well.
  for (std::size_t i = 0; i < gros.size(); i += 7) gros[i] = static_cast<char>('a' + i % 26);
  auto t = construire({{"/assets/app.js", gros},
                       {"/cadeaux/rose fleur.png", "png"},
                       {"/fonts/unbounded.woff2", "woff"},
                       {"/index.html", "<html></html>"}});
  EXPECT_LT(t.compresses[0].size(), gros.size() / 2);

  struct Cas {
    const char* chemin;
    int statut;
    const char* type;
    std::string corps;
    bool document;
  };
  // An empty path and "/" both lead to the index, and %20 is decoded before the lookup. A path
  // with ".." is not resolved, even though its target exists, and a lone % gets a plain 404. The
  // 404 text repeats the path as it was asked.
  const Cas cas[] = {
      {"/", 200, "text/html", "<html></html>", true},
      {"", 200, "text/html", "<html></html>", true},
      {"/index.html", 200, "text/html", "<html></html>", true},
      {"/assets/app.js", 200, "text/javascript", gros, false},
      {"/cadeaux/rose%20fleur.png", 200, "image/png", "png", false},
      {"/fonts/unbounded.woff2", 200, "font/woff2", "woff", false},
      {"/assets/absent.js", 404, "text/plain", "introuvable : /assets/absent.js", false},
      {"/assets/../index.html", 404, "text/plain", "introuvable : /assets/../index.html", false},
      {"/index.html%", 404, "text/plain", "introuvable : /index.html%", false},
  };
  for (const auto& c : cas) {
    auto r = servir_actif(t.actifs, c.chemin);
    EXPECT_EQ(r.statut, c.statut) << c.chemin;
    EXPECT_EQ(r.type, c.type) << c.chemin;
    EXPECT_TRUE(r.corps == c.corps) << c.chemin;
    EXPECT_EQ(r.document, c.document) << c.chemin;
  }
}

TEST(Actifs, DamagedEntryIsAServerErrorNotGarbage) {
  auto t = construire({{"/index.html", "<html>bonjour</html>"}});
  std::string tronque = t.compresses[0].substr(0, t.compresses[0].size() - 2);
  // The page is 20 bytes long, so this entry's size is right and only its cut data is wrong. The
  // next one has whole data but announces 19.
  Actif a{"/index.html", "text/html", tronque, 20};
  Actif mauvaise_taille{"/index.html", "text/html", t.compresses[0], 19};
  for (const auto& actif : {a, mauvaise_taille}) {
    auto r = servir_actif(std::span<const Actif>(&actif, 1), "/index.html");
    EXPECT_EQ(r.statut, 500);
    EXPECT_EQ(r.corps, "ressource /index.html illisible");
  }
}

TEST(Actifs, BuiltTableHoldsTheFrontEndAndEveryEntryDecompresses) {
  auto table = table_actifs();
  ASSERT_NE(trouver_actif(table, "/index.html"), nullptr);
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) {
      // Strictly less, so a duplicate path fails as well as a wrong order.
      EXPECT_LT(table[i - 1].chemin, table[i].chemin);
    }
    auto d = decompresser(table[i]);
    ASSERT_TRUE(d) << table[i].chemin;
    EXPECT_EQ(d->size(), table[i].taille);
  }
  auto index = decompresser(*trouver_actif(table, "/index.html"));
  EXPECT_NE(index->find("<html"), std::string::npos);
}

// The production build of the front end, not a stand-in page: its index mounts the application on
// its root element and loads a hashed bundle that the table holds, as it holds every file the
// index names.
TEST(Actifs, BuiltTableIsTheFrontEndsProductionBuild) {
  auto table = table_actifs();
  const Actif* entree = trouver_actif(table, "/index.html");
  ASSERT_NE(entree, nullptr);
  auto index = decompresser(*entree);
  ASSERT_TRUE(index) << index.error();
  EXPECT_NE(index->find("<div id=\"racine\"></div>"), std::string::npos) << *index;
  EXPECT_EQ(index->find("/src/"), std::string::npos) << "the development entry point: " << *index;

  std::smatch module;
  // Looks for a name ending in a dash and eight characters, such as /assets/index-AbC12_x9.js, and
  // captures its path. The "re" delimiter is needed because the pattern itself contains a
  // parenthesis followed by a quote. The match points into the index text, which must outlive it.
  ASSERT_TRUE(std::regex_search(*index, module, std::regex(R"re(<script type="module"[^>]*\ssrc="(/assets/[^"/]+-[A-Za-z0-9_-]{8}\.js)")re")))
      << *index;
  const Actif* bundle = trouver_actif(table, module[1].str());
  ASSERT_NE(bundle, nullptr) << module[1];
  EXPECT_EQ(bundle->type, "text/javascript");
  auto code = decompresser(*bundle);
  ASSERT_TRUE(code) << code.error();
  EXPECT_GT(code->size(), 50000u) << "the application's bundle";
  EXPECT_NE(code->find("racine"), std::string::npos) << "it mounts on the root element";

  // Takes the addresses that start with a slash, which the table has to answer; other forms are
  // passed over.
  const std::regex reference(R"re((?:src|href)="(/[^"]*)")re");
  std::size_t references = 0;
  for (std::sregex_iterator it(index->begin(), index->end(), reference), fin; it != fin; ++it, ++references)
    EXPECT_NE(trouver_actif(table, (*it)[1].str()), nullptr) << (*it)[1];
  // Without a minimum, an index in which the pattern found nothing would pass the loop.
  EXPECT_GE(references, 3u) << "bundle, style sheet and icon";
}

TEST(Actifs, BuiltTableHoldsTheGiftPicturesAsWebp) {
  std::size_t cadeaux = 0;
  for (const auto& a : table_actifs()) {
    if (!a.chemin.starts_with("/cadeaux/")) continue;
    ++cadeaux;
    EXPECT_TRUE(a.chemin.ends_with(".webp")) << a.chemin;
    EXPECT_EQ(a.type, "image/webp") << a.chemin;
    auto d = decompresser(a);
    ASSERT_TRUE(d) << a.chemin;
    // The marks read next cover bytes 0 to 3 and 8 to 11, so at least 12 bytes are needed.
    ASSERT_GE(d->size(), 12u) << a.chemin;
    EXPECT_EQ(d->substr(0, 4), "RIFF") << a.chemin;
    EXPECT_EQ(d->substr(8, 4), "WEBP") << a.chemin;
  }
  // The recommended gifts of every game's actions, one picture each.
  EXPECT_EQ(cadeaux, 58u);
}

// The extension is read without regard to case, as .JS shows, and from the last part of the path
// only: the dot in /dossier.v2/fichier belongs to the folder, so that file gets the general binary
// type.
TEST(Actifs, MediaTypes) {
  const std::pair<const char*, const char*> cas[] = {
      {"/index.html", "text/html"},        {"/assets/x.JS", "text/javascript"}, {"/a.mjs", "text/javascript"},
      {"/a.css", "text/css"},              {"/logo.svg", "image/svg+xml"},      {"/jeux/k-1.jpg", "image/jpeg"},
      {"/jeux/b-1.webp", "image/webp"},    {"/f.woff2", "font/woff2"},          {"/donnees.json", "application/json"},
      {"/sans-extension", "application/octet-stream"}, {"/dossier.v2/fichier", "application/octet-stream"},
  };
  for (const auto& [chemin, type] : cas) EXPECT_EQ(type_mime(chemin), type) << chemin;
}

}  // namespace
}  // namespace vxg::shell

// The zip name reader, then the whole extraction into a scratch folder: whatever the archive holds,
// nothing is written outside the folder, and a failure leaves neither D nor D.nouveau behind.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "plateforme/fichiers.hpp"
#include "telechargement/extraction.hpp"
#include "telechargement/noms_zip.hpp"

namespace fs = std::filesystem;

namespace {

void verifier(bool condition) {
  if (!condition) std::abort();
}

// Every name directly in a folder; empty when it does not exist.
std::set<std::string> contenu(const fs::path& dossier) {
  std::set<std::string> noms;
  std::error_code ec;
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec))
    noms.insert(it->path().filename().string());
  return noms;
}

// Folders without permissions would resist the removal.
void vider(const fs::path& dossier) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dossier, fs::directory_options::skip_permission_denied, ec), fin;
       !ec && it != fin; it.increment(ec))
    if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dossier, ec);
}

// The scratch layout: <enclos>/<bac>/jeu is D; <enclos> holds only <bac> and the archive, and the
// sentinel folders beside and above must never change.
struct Bac {
  fs::path enclos;
  fs::path bac;
  fs::path archive;
  std::set<std::string> avant_parent;
  std::set<std::string> avant_courant;

  Bac() {
    std::string modele = (fs::temp_directory_path() / "vxg-fuzz-zip-XXXXXX").string();
    enclos = ::mkdtemp(modele.data());
    bac = enclos / "bac";
    archive = enclos / "archive.zip";
    fs::create_directories(bac);
    avant_parent = contenu(enclos.parent_path());
    avant_courant = contenu(fs::current_path());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static Bac* b = new Bac;
  {
    std::ofstream(b->archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(donnees), static_cast<std::streamsize>(taille));
  }
  {
    auto fichier = vxg::ouvrir_fichier(b->archive, "rb");
    verifier(fichier.has_value());
    (void)vxg::telechargement::verifier_noms_zip(fichier->get());
  }

  const fs::path d = b->bac / "jeu";
  auto r = vxg::extraire_archive(b->archive, d);

  verifier(contenu(b->enclos) == (std::set<std::string>{"archive.zip", "bac"}));
  const auto dans_bac = contenu(b->bac);
  verifier(dans_bac == (r ? std::set<std::string>{"jeu"} : std::set<std::string>{}));
  verifier(contenu(b->enclos.parent_path()) == b->avant_parent);
  verifier(contenu(fs::current_path()) == b->avant_courant);
  // The seeds' absolute names aim there.
  verifier(!fs::exists("/tmp/vxg-evasion"));

  if (r) {
    // Links stay inside D.
    std::error_code ec;
    const fs::path base = fs::canonical(d, ec);
    verifier(!ec);
    for (fs::recursive_directory_iterator it(d, fs::directory_options::skip_permission_denied, ec), fin;
         !ec && it != fin; it.increment(ec)) {
      if (!it->is_symlink(ec)) continue;
      auto resolu = fs::weakly_canonical(it->path(), ec);
      if (ec) break;
      auto relatif = resolu.lexically_relative(base);
      verifier(!relatif.empty() && *relatif.begin() != "..");
    }
    vider(d);
  }
  return 0;
}

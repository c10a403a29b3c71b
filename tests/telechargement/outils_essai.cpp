#include "outils_essai.hpp"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace vxg::essai {

DossierTemporaire::DossierTemporaire() {
  std::string modele = (fs::temp_directory_path() / "vxg-essai-XXXXXX").string();
  if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp");
  chemin_ = modele;
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code ec;
  // Folders a test made read-only must become writable again to be removed.
  for (auto it = fs::recursive_directory_iterator(chemin_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(chemin_, ec);
}

std::string guillemets(const std::string& mot) {
  std::string r = "'";
  for (char c : mot) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

int executer(const std::string& ligne) {
  int statut = std::system(ligne.c_str());
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

std::string lire(const fs::path& fichier) {
  std::ifstream f(fichier, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string contenu(const fs::path& dossier) {
  std::error_code ec;
  if (!fs::exists(dossier, ec) && !fs::is_symlink(dossier, ec)) return "";
  std::vector<std::string> chemins;
  for (auto it = fs::recursive_directory_iterator(dossier, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    chemins.push_back(it->path().lexically_relative(dossier).string());
  std::sort(chemins.begin(), chemins.end());
  std::string r;
  for (const auto& c : chemins) r += c + "\n";
  return r;
}

}  // namespace vxg::essai

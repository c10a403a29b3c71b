/*
 * Supplies the portable part of the test helpers: cleaning up temporary folders, reading and
 * listing files, base64, and signing with the minisign tool. Signataire keeps its key pair in a
 * temporary folder of its own, and each signature is made in another one that vanishes once the
 * text has been read.
 */
#include "outils_essai.hpp"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace vxg::essai {

// Errors go to ec because a destructor must not throw. Symbolic links are skipped since changing
// their permissions would affect the target, possibly outside the folder.
DossierTemporaire::~DossierTemporaire() {
  std::error_code ec;
  // Folders a test made read-only must become writable again to be removed.
  for (auto it = fs::recursive_directory_iterator(chemin_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(chemin_, ec);
}

std::string lire(const fs::path& fichier) {
  std::ifstream f(fichier, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// An empty folder gives "" just like a missing one. A folder a holding b gives "a\na/b\n".
std::string contenu(const fs::path& dossier) {
  std::error_code ec;
  if (!fs::exists(dossier, ec) && !fs::is_symlink(dossier, ec)) return "";
  std::vector<std::string> chemins;
  for (auto it = fs::recursive_directory_iterator(dossier, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    chemins.push_back(reinterpret_cast<const char*>(it->path().lexically_relative(dossier).generic_u8string().c_str()));
  // Directory iteration has no defined order; sorting makes the result comparable with a fixed
  // string.
  std::sort(chemins.begin(), chemins.end());
  std::string r;
  for (const auto& c : chemins) r += c + "\n";
  return r;
}

std::string base64(const std::string& octets) {
  // The encoded length counts a terminating NUL: 3 bytes need 5 characters here, and the resize
  // below brings that to 4.
  std::string r(sodium_base64_ENCODED_LEN(octets.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(r.data(), r.size(), reinterpret_cast<const unsigned char*>(octets.data()), octets.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  r.resize(r.size() - 1);
  return r;
}

void ouvrir_a_tous(const fs::path& racine, const fs::path& dossier) {
  // Climbs until the path equals racine as written, so dossier must lie under it with the same
  // spelling; otherwise the climb ends only at the filesystem root.
  for (fs::path p = dossier;; p = p.parent_path()) {
    fs::permissions(p, fs::perms::all);
    if (p == racine || p == p.parent_path()) break;
  }
}

Signataire::Signataire() {
  // -W creates a key without a password, so that neither this call nor signing waits for someone
  // to type one.
  if (executer("minisign -G -W -f -p " + guillemets((dossier_.chemin() / "cle.pub").string()) + " -s " +
               guillemets(cle_secrete().string()) + " >/dev/null") != 0)
    throw std::runtime_error("minisign -G");
}

std::string Signataire::fichier_cle_publique() const { return lire(dossier_.chemin() / "cle.pub"); }

std::string Signataire::signer(const std::string& octets, const std::string& commentaire_signe,
                               const std::string& options) const {
  DossierTemporaire tmp;
  auto fichier = tmp / "fichier";
  std::ofstream(fichier, std::ios::binary) << octets;
  // The options go in unquoted, so one string can carry several flags; paths and the comment are
  // quoted.
  std::string ligne = "minisign -S -s " + guillemets(cle_secrete().string()) + " -m " + guillemets(fichier.string()) +
                      " -x " + guillemets((tmp / "sig").string()) + " " + options;
  if (!commentaire_signe.empty()) ligne += " -t " + guillemets(commentaire_signe);
  if (executer(ligne + " >/dev/null") != 0) throw std::runtime_error("minisign -S");
  return lire(tmp / "sig");
}

}  // namespace vxg::essai

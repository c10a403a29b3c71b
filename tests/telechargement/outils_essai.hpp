#pragma once
// Helpers shared by the download and installation tests: a temporary folder, running a tool,
// reading a file.
#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace vxg::essai {

// The error text of a result, "" when it succeeded.
template <class T>
std::string erreur(const std::expected<T, std::string>& r) {
  return r ? std::string() : r.error();
}

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class DossierTemporaire {
public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const std::filesystem::path& chemin() const { return chemin_; }
  std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }

private:
  std::filesystem::path chemin_;
};

// Quotes a word for the shell.
std::string guillemets(const std::string& mot);
// Runs a shell command line; its exit status (stdout and stderr go to the test's own).
int executer(const std::string& ligne);
std::string lire(const std::filesystem::path& fichier);
// Every path under a folder, relative to it with "/" between names, sorted; "" when the folder is
// missing.
std::string contenu(const std::filesystem::path& dossier);

std::string base64(const std::string& octets);

#ifndef _WIN32
// Runs `travail` in a child process that gave up root for the user nobody, and returns the text it
// produced ("setuid" when it could not change user). For failures that a folder's permissions
// cause, which root would go straight through.
std::string en_tant_que_nobody(const std::function<std::string()>& travail);
// Runs `travail` in a child process that sees a fresh tmpfs of `octets` bytes mounted on `dossier`
// (an existing folder), and returns the text it returns; texte_sans_petit_disque when it cannot
// mount one (not root).
inline constexpr const char* texte_sans_petit_disque = "pas de petit disque";
std::string sur_petit_disque(const std::filesystem::path& dossier, std::size_t octets,
                             const std::function<std::string()>& travail);
#endif
// Lets nobody reach and write `dossier` and every folder above it up to `racine`.
void ouvrir_a_tous(const std::filesystem::path& racine, const std::filesystem::path& dossier);

// A minisign key pair made with the real tool, and signatures made by it.
class Signataire {
public:
  Signataire();
  // The signature text of `octets`, with this trusted comment ("" keeps minisign's own).
  std::string signer(const std::string& octets, const std::string& commentaire_signe,
                     const std::string& options = "") const;
  std::string fichier_cle_publique() const;
  // What the deployment settings hold: base64 of the public-key file's text.
  std::string cle_publique() const { return base64(fichier_cle_publique()); }
  std::filesystem::path cle_secrete() const { return dossier_.chemin() / "cle"; }

private:
  DossierTemporaire dossier_;
};

}  // namespace vxg::essai

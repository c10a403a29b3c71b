#pragma once
// Helpers shared by the download and installation tests: a temporary folder, running a tool,
// reading a file.
#include <expected>
#include <filesystem>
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
// Every path under a folder, relative to it, sorted; "" when the folder is missing.
std::string contenu(const std::filesystem::path& dossier);

}  // namespace vxg::essai

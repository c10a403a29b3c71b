#pragma once
// The downloaded program's file, created beside the running one (the final rename must not cross
// file systems) and removed unless it is handed over.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plateforme/ecriture_fichier.hpp"

namespace vxg::shell {

class FichierTemporaire {
public:
  // A new file ".<program's name>.maj-<six random characters>" in the program's folder, not
  // inherited by started programs, and held as in use while this object lives (see
  // effacer_abandonnes). "mise à jour : <system's text> (<name tried>)" on failure.
  static std::expected<FichierTemporaire, std::string> creer(const std::filesystem::path& executable);

  // True for a name creer() gives beside `executable`.
  static bool nom_de_fichier_temporaire(const std::filesystem::path& nom, const std::filesystem::path& executable);
  // The plain files beside the executable that bear such a name: what effacer_abandonnes looks at.
  static std::vector<std::filesystem::path> fichiers_temporaires(const std::filesystem::path& executable);

  // Removes, beside `executable`, the files downloads left behind when their process ended before
  // the end (the window closed during an update): plain files named as creer() names them that no
  // download holds; nothing else.
  static void effacer_abandonnes(const std::filesystem::path& executable);

  FichierTemporaire(FichierTemporaire&& autre) noexcept
      : ecriture_(std::move(autre.ecriture_)), chemin_(std::move(autre.chemin_)) {
    autre.chemin_.clear();
  }
  FichierTemporaire& operator=(FichierTemporaire&&) = delete;
  ~FichierTemporaire();

  // The system's text on failure.
  std::expected<void, std::string> ecrire(std::string_view morceau);
  std::expected<void, std::string> fermer();
  // The caller now owns the file.
  std::filesystem::path remettre() {
    std::filesystem::path p = std::move(chemin_);
    chemin_.clear();
    return p;
  }

private:
  FichierTemporaire(EcritureFichier ecriture, std::filesystem::path chemin)
      : ecriture_(std::move(ecriture)), chemin_(std::move(chemin)) {}
  EcritureFichier ecriture_;
  std::filesystem::path chemin_;
};

}  // namespace vxg::shell

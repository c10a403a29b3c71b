#pragma once
// The installation commands' test bench: an application whose data and profile folders are
// temporary, the stand-in service answered by an in-process HTTPS server, a signed-in user.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "etat/application.hpp"
#include "etat/etat.hpp"
#include "outils_essai.hpp"
#include "serveur_tls.hpp"

namespace vxg::essai {

// The real system for starting programs; folders of the test's own, and a record of what would be
// opened in the file explorer (no desktop here).
class PlateformeEssai : public Plateforme {
public:
  PlateformeEssai(std::filesystem::path donnees, std::filesystem::path profil);
  std::expected<std::filesystem::path, std::string> dossier_applications_locales() const override;
  std::filesystem::path dossier_profil() const override { return profil_; }
  std::expected<void, std::string> ouvrir_adresse(const std::string& adresse) override;
  std::expected<void, std::string> ouvrir_dossier(const std::filesystem::path& dossier) override;
  std::expected<std::unique_ptr<Processus>, std::string> demarrer(const std::filesystem::path& programme,
                                                                  const std::filesystem::path& dossier) override;

  std::vector<std::filesystem::path> dossiers_ouverts() const;
  std::optional<std::string> erreur_ouverture;  // what the explorer answers, when set
  std::optional<std::string> erreur_donnees;    // the data folder cannot be determined, when set

private:
  std::filesystem::path donnees_, profil_;
  std::unique_ptr<Plateforme> systeme_;
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> ouverts_;
};

class Banc {
public:
  Banc();
  ~Banc();

  // The service gives this archive (signed by the deployment's key) for the game's download.
  void publier_jeu(const std::string& slug, const std::string& archive);
  void publier_pack(const std::string& slug, const std::string& archive);
  // The service's answer to game-url.php / games/pack.php.
  void repondre(const std::string& chemin_api, int status, const std::string& json);
  std::vector<std::string> corps_recus(const std::string& chemin_api) const;

  std::filesystem::path dossier_jeux() const;
  std::filesystem::path dossier_packs() const;
  std::filesystem::path registre() const { return dossier_jeux() / "installes.json"; }
  std::vector<std::pair<std::string, std::string>> evenements() const;

  DossierTemporaire tmp;
  ServeurTls serveur;
  Signataire signataire;
  PlateformeEssai plateforme;
  Application app;
  Etat etat;
  Partage partage;

private:
  void publier(const std::string& chemin, const std::string& archive);
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> evenements_;
};

// A game archive: its executable (a shell script, so that it really runs) under `sous_dossier`.
std::string archive_jeu(const std::string& nom_exe, const std::string& sous_dossier = "",
                        const std::string& script = "#!/bin/sh\nexit 0\n");

}  // namespace vxg::essai

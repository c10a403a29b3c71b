#pragma once
// A platform for tests: folders in a fresh temporary folder, what would be opened recorded.
#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plateforme/plateforme.hpp"

namespace vxg::test {

class DossierTemporaire {
public:
  DossierTemporaire() {
#ifdef _WIN32
    // No mkdtemp: random names until one is free.
    std::random_device alea;
    for (bool fait = false; !fait;) {
      std::string nom = "vxg-test-";
      for (int i = 0; i < 6; ++i) nom += "abcdefghijklmnopqrstuvwxyz0123456789"[alea() % 36];
      chemin_ = std::filesystem::temp_directory_path() / nom;
      fait = std::filesystem::create_directory(chemin_);
    }
#else
    std::string modele = (std::filesystem::temp_directory_path() / "vxg-test-XXXXXX").string();
    chemin_ = ::mkdtemp(modele.data());
#endif
  }
  ~DossierTemporaire() {
    std::error_code ignore;
    std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all, ignore);
    std::filesystem::remove_all(chemin_, ignore);
  }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const std::filesystem::path& chemin() const { return chemin_; }

private:
  std::filesystem::path chemin_;
};

// A started program that runs until the test says it ended.
class ProcessusTest : public Processus {
public:
  explicit ProcessusTest(std::shared_ptr<std::atomic<bool>> tourne, std::uint64_t id) : tourne_(std::move(tourne)), id_(id) {}
  std::uint64_t identifiant() const override { return id_; }
  bool en_cours() const override { return *tourne_; }

private:
  std::shared_ptr<std::atomic<bool>> tourne_;
  std::uint64_t id_;
};

class PlateformeTest : public Plateforme {
  DossierTemporaire dossier_;  // first: the paths below are made from it

public:
  std::filesystem::path racine = dossier_.chemin();
  std::filesystem::path profil = dossier_.chemin() / "profil";
  bool donnees_inconnues = false;
  std::string erreur_ouverture;  // non-empty: opening fails with this text

  std::expected<std::filesystem::path, std::string> dossier_applications_locales() const override {
    if (donnees_inconnues) return std::unexpected(std::string("dossier inconnu"));
    return racine / "donnees";
  }
  std::filesystem::path dossier_profil() const override { return profil; }
  std::expected<void, std::string> ouvrir_adresse(const std::string& adresse) override {
    std::lock_guard g(mutex_);
    ouverts.push_back(adresse);
    if (!erreur_ouverture.empty()) return std::unexpected(erreur_ouverture);
    return {};
  }
  std::expected<void, std::string> ouvrir_dossier(const std::filesystem::path& dossier) override {
    std::lock_guard g(mutex_);
    ouverts.push_back(dossier.string());
    if (!erreur_ouverture.empty()) return std::unexpected(erreur_ouverture);
    return {};
  }
  // Each start is recorded with a flag that says whether that program still runs (it does, until
  // the test clears it).
  std::expected<std::unique_ptr<Processus>, std::string> demarrer(const std::filesystem::path& programme,
                                                                  const std::filesystem::path& dossier) override {
    std::lock_guard g(mutex_);
    demarres.emplace_back(programme, dossier);
    tournent.push_back(std::make_shared<std::atomic<bool>>(true));
    return std::make_unique<ProcessusTest>(tournent.back(), tournent.size());
  }

  std::vector<std::string> ouverts;
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> demarres;
  std::vector<std::shared_ptr<std::atomic<bool>>> tournent;  // one per start, in order

private:
  std::mutex mutex_;
};

}  // namespace vxg::test

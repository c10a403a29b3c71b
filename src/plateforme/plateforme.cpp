/*
 * Wraps the real platform so that nothing is opened on screen: folder lookups and program starts
 * pass through to the wrapped object, while an address or a folder to open is printed on standard
 * error and reported as a success.
 */
#include "plateforme/plateforme.hpp"

#include <cstdio>

#include "plateforme/fichiers.hpp"

namespace vxg {
namespace {

class PlateformeSansFenetre : public Plateforme {
public:
  explicit PlateformeSansFenetre(std::unique_ptr<Plateforme> systeme) : systeme_(std::move(systeme)) {}

  std::expected<std::filesystem::path, std::string> dossier_applications_locales() const override {
    return systeme_->dossier_applications_locales();
  }
  std::filesystem::path dossier_profil() const override { return systeme_->dossier_profil(); }
  std::expected<void, std::string> ouvrir_adresse(const std::string& adresse) override {
    std::fprintf(stderr, "ouvrir %s\n", adresse.c_str());
    return {};
  }
  std::expected<void, std::string> ouvrir_dossier(const std::filesystem::path& dossier) override {
    std::fprintf(stderr, "ouvrir %s\n", texte_chemin(dossier).c_str());
    return {};
  }
  std::expected<std::unique_ptr<Processus>, std::string> demarrer(const std::filesystem::path& programme,
                                            const std::filesystem::path& dossier) override {
    // Not simulated: the program really starts, and the Processus returned follows it.
    return systeme_->demarrer(programme, dossier);
  }

private:
  // Sole owner of the wrapped platform; the methods use it without a test, so it must not be null.
  std::unique_ptr<Plateforme> systeme_;
};

}  // namespace

std::unique_ptr<Plateforme> plateforme_sans_fenetre() { return std::make_unique<PlateformeSansFenetre>(plateforme_systeme()); }

}  // namespace vxg

/*
 * Reads whole files and replaces them through a temporary neighbour. A write goes through
 * EcritureFichier in a fixed order: create, write, flush, close, then rename over the target. One
 * error code is carried along, so the first failure skips the later writing steps and ends in a
 * single cleanup.
 */
#include "etat/fichier_atomique.hpp"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "erreurs/erreurs.hpp"
#include "plateforme/ecriture_fichier.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "plateforme/plateforme.hpp"

namespace vxg {
namespace {

// Unique among this process's writers and others': two writers of the same file never share one.
std::filesystem::path chemin_temporaire(const std::filesystem::path& fichier) {
  static std::atomic<unsigned> compteur{0};
  auto nom = fichier.filename();
  // A first call for reglages.json in process 4312 gives reglages.json.tmp-4312-0, the next call
  // -1.
  nom += ".tmp-" + std::to_string(identifiant_processus_courant()) + "-" + std::to_string(compteur++);
  return fichier.parent_path() / nom;
}

}  // namespace

std::expected<void, std::string> ecrire_fichier_atomique(const std::filesystem::path& fichier,
                                                         std::string_view contenu, bool prive) {
  const auto temporaire = chemin_temporaire(fichier);
  auto ecriture = EcritureFichier::creer(temporaire, prive);
  if (!ecriture) return echec<Erreur::systeme>(texte_erreur(ecriture.error()));
  std::error_code e = ecriture->ecrire(contenu);
  if (!e) e = ecriture->vider();
  // The file is closed even after a failed write, but an earlier error is the one reported.
  if (const auto fermeture = ecriture->fermer(); !e) e = fermeture;
  if (!e) e = remplacer_fichier(temporaire, fichier);
  if (e) {
    std::error_code ignore;
    std::filesystem::remove(temporaire, ignore);
    return echec<Erreur::systeme>(texte_erreur(e));
  }
  return {};
}

std::expected<std::string, std::string> lire_fichier(const std::filesystem::path& fichier) {
  std::ifstream entree(fichier, std::ios::binary);
  if (!entree) return echec<Erreur::systeme>(texte_errno(errno));
  std::ostringstream tampon;
  tampon << entree.rdbuf();
  // An empty file sets the fail bit on tampon, not on entree, so it reads as an empty string
  // rather than an error.
  if (entree.bad()) return echec<Erreur::lecture>();
  return tampon.str();
}

}  // namespace vxg

/*
 * Creates the download file under a random name beside the executable, and deletes those left by
 * earlier downloads. The two halves agree through the name: creer builds the form that
 * nom_de_fichier_temporaire accepts.
 */
#include <windows.h>

#include <random>

#include "erreurs/erreurs.hpp"
#include "plateforme/fichiers.hpp"
#include "plateforme/utf16.hpp"
#include "shell/mise_a_jour/fichier_temporaire.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;
namespace {

constexpr int essais_de_nom = 100;

std::wstring six_caracteres(std::mt19937& hasard) {
  static constexpr wchar_t alphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Both bounds are inclusive and std::size counts the closing null: 63 - 2 = 61 is the index of
  // the last character, '9'.
  std::uniform_int_distribution<std::size_t> tirage(0, std::size(alphabet) - 2);
  std::wstring s;
  for (int i = 0; i < 6; ++i) s += alphabet[tirage(hasard)];
  return s;
}

}  // namespace

std::expected<FichierTemporaire, std::string> FichierTemporaire::creer(const fs::path& executable) {
  std::mt19937 hasard(std::random_device{}());
  const std::wstring debut = L"." + executable.filename().native() + L".maj-";
  fs::path chemin;
  // This starting value lets the first try run. After that only a name already taken leads to
  // another try; a different error ends the loop and is reported with the last name tried.
  DWORD erreur = ERROR_FILE_EXISTS;
  for (int i = 0; i < essais_de_nom && erreur == ERROR_FILE_EXISTS; ++i) {
    chemin = executable.parent_path() / (debut + six_caracteres(hasard));
    auto ecriture = EcritureFichier::creer(chemin, true);
    if (ecriture) return FichierTemporaire(std::move(*ecriture), chemin);
    erreur = static_cast<DWORD>(ecriture.error().value());
  }
  return echec<Erreur::maj_fichier_temporaire>(texte_erreur_windows(erreur), texte_chemin(chemin));
}

// A download in progress holds its file without sharing: the deletion fails on it.
void FichierTemporaire::effacer_abandonnes(const fs::path& executable) {
  for (const auto& chemin : fichiers_temporaires(executable)) DeleteFileW(chemin.c_str());
}

}  // namespace vxg::shell

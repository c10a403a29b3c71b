/*
 * Manages a temporary file beside the executable through a Windows handle. creer tries random
 * names until one is free, ecrire adds chunks and fermer closes the handle; the destructor closes
 * it if needed and deletes the file if a path is still held. effacer_abandonnes deletes leftovers
 * of earlier runs.
 */
#include <windows.h>

#include <algorithm>
#include <random>

#include "erreurs/erreurs.hpp"
#include "plateforme/fichiers.hpp"
#include "plateforme/utf16.hpp"
#include "shell/commun/fichier_temporaire.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;
namespace {

constexpr int essais_de_nom = 100;

HANDLE poignee(std::intptr_t p) { return reinterpret_cast<HANDLE>(p); }

std::wstring six_caracteres(std::mt19937& hasard) {
  static constexpr wchar_t alphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // std::size counts the terminating zero: 62 characters make 63, so the last valid index is 61.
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
  // This starting value lets the loop begin; after that, only a name already taken leads to
  // another try.
  DWORD erreur = ERROR_FILE_EXISTS;
  for (int i = 0; i < essais_de_nom && erreur == ERROR_FILE_EXISTS; ++i) {
    chemin = executable.parent_path() / (debut + six_caracteres(hasard));
    // CREATE_NEW fails on an existing file instead of overwriting it. The share mode 0 keeps
    // others from opening or deleting the file while the handle is open.
    HANDLE h = CreateFileW(chemin.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return FichierTemporaire(reinterpret_cast<std::intptr_t>(h), chemin);
    erreur = GetLastError();
  }
  return echec<Erreur::maj_fichier_temporaire>(texte_erreur_windows(erreur), texte_chemin(chemin));
}

// A download in progress holds its file without sharing: the deletion fails on it.
void FichierTemporaire::effacer_abandonnes(const fs::path& executable) {
  for (const auto& chemin : fichiers_temporaires(executable)) DeleteFileW(chemin.c_str());
}

FichierTemporaire::~FichierTemporaire() {
  (void)fermer();
  // Comes after the close: the handle does not share deletion, so deleting would fail while it was
  // open.
  if (!chemin_.empty()) DeleteFileW(chemin_.c_str());
}

std::expected<void, std::string> FichierTemporaire::ecrire(std::string_view morceau) {
  while (!morceau.empty()) {
    // WriteFile takes a 32-bit length, so a chunk goes out in pieces of at most 1 GiB: 2.5 GiB
    // takes three writes.
    const DWORD taille = static_cast<DWORD>(std::min<std::size_t>(morceau.size(), 1u << 30));
    DWORD ecrit = 0;
    // A write of zero bytes counts as a failure, as the loop would otherwise make no progress.
    if (!WriteFile(poignee(poignee_), morceau.data(), taille, &ecrit, nullptr) || ecrit == 0)
      return echec<Erreur::systeme>(texte_erreur_windows(GetLastError()));
    morceau.remove_prefix(ecrit);
  }
  return {};
}

std::expected<void, std::string> FichierTemporaire::fermer() {
  if (poignee_ == aucune) return {};
  const BOOL ferme = CloseHandle(poignee(poignee_));
  poignee_ = aucune;
  if (!ferme) return echec<Erreur::systeme>(texte_erreur_windows(GetLastError()));
  return {};
}

}  // namespace vxg::shell

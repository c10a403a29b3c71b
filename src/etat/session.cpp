/*
 * Keeps the session token in memory and in a JSON file of the data folder. Reading tries the
 * memory slot first, then the file, and a valid token found there fills the slot. Writing or
 * deleting the file comes before the slot is changed, so a failed write leaves the token in memory
 * untouched.
 */
#include "etat/session.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

#include "etat/dossiers.hpp"
#include "etat/fichier_atomique.hpp"

namespace vxg {
namespace {

constexpr const char* nom_fichier_session = "session.json";

// Exactly 64 hexadecimal digits, in either case; 63 digits, or a trailing space, are refused.
bool token_valide(const std::string& t) {
  if (t.size() != 64) return false;
  for (unsigned char c : t)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

std::optional<std::string> lire_session(const Application& app, Etat& etat) {
  auto en_memoire = etat.session.copie();
  // An empty slot means no token is in memory, not that none exists. Nothing found is not
  // remembered, so the file is tried again on the next call.
  if (en_memoire && *en_memoire) return *en_memoire;

  auto dossier = dossier_donnees(app);
  if (!dossier) return std::nullopt;
  auto texte = lire_fichier(*dossier / nom_fichier_session);
  if (!texte) return std::nullopt;
  auto doc = nlohmann::json::parse(*texte, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  auto it = doc.find("token");
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  std::string token = it->get<std::string>();
  // The check covers only what comes from the file; a token already in memory is returned as it
  // is.
  if (!token_valide(token)) return std::nullopt;
  (void)etat.session.avec([&](auto& s) { s = token; });
  return token;
}

std::expected<void, std::string> ecrire_session(const Application& app, Etat& etat,
                                                const std::optional<std::string>& token) {
  auto dossier = dossier_donnees(app);
  if (!dossier) return std::unexpected(dossier.error());
  const auto fichier = *dossier / nom_fichier_session;
  if (token) {
    nlohmann::json doc = {{"token", *token}};
    // The token is a secret: the file is readable by the user only.
    auto ecrit = ecrire_fichier_atomique(fichier, doc.dump(), true);
    if (!ecrit) return std::unexpected(ecrit.error());
  } else {
    // Deleting a file that does not exist is no error here, so forgetting the token twice works.
    std::error_code ignore;
    std::filesystem::remove(fichier, ignore);
  }
  // Serves both cases: an empty token clears the slot. A broken lock is reported although the file
  // step is already done.
  auto stocke = etat.session.avec([&](auto& s) { s = token; });
  if (!stocke) return std::unexpected(stocke.error());
  return {};
}

}  // namespace vxg

/*
 * Keeps the registry of installed games as a JSON file in the games folder. modifier_installes
 * ties the rest together: it reads the map, lets the caller change it and writes it back whole.
 * The read and write functions take no lock themselves, so a change built from calling them
 * separately can lose another thread's update.
 */
#include "etat/installes.hpp"

#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "erreurs/erreurs.hpp"
#include "etat/dossiers.hpp"
#include "etat/fichier_atomique.hpp"
#include "plateforme/erreur_systeme.hpp"

namespace vxg {
namespace {

constexpr const char* nom_fichier_installes = "installes.json";

// Not recursive: a change function that calls modifier_installes again would deadlock.
std::mutex& verrou_registre() {
  static std::mutex m;
  return m;
}

}  // namespace

std::string serialiser_installes(const Installes& installes) {
  if (installes.empty()) return "{}";
  std::string texte = "{\n";
  bool premier = true;
  for (const auto& [slug, version] : installes) {
    if (!premier) texte += ",\n";
    premier = false;
    // dump() adds the quotes and escapes special characters. One game gives three lines: "{", then
    // the indented "slug": "1.0" pair, then "}". Entries come out in slug order, since the map is
    // sorted.
    texte += "  " + nlohmann::json(slug).dump() + ": " + nlohmann::json(version).dump();
  }
  texte += "\n}";
  return texte;
}

Installes lire_installes(const Application& app) {
  auto dossier = dossier_jeux(app);
  if (!dossier) return {};
  auto texte = lire_fichier(*dossier / nom_fichier_installes);
  if (!texte) return {};
  // With exceptions off, malformed text gives a discarded value instead of throwing.
  auto doc = nlohmann::json::parse(*texte, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {};
  Installes installes;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // One value that is not a string empties the whole result, even when earlier entries were
    // good.
    if (!it.value().is_string()) return {};
    installes[it.key()] = it.value().get<std::string>();
  }
  return installes;
}

std::expected<void, std::string> ecrire_installes(const Application& app, const Installes& installes) {
  auto dossier = dossier_jeux(app);
  if (!dossier) return std::unexpected(dossier.error());
  std::error_code ec;
  std::filesystem::create_directories(*dossier, ec);
  if (ec) return echec<Erreur::systeme>(texte_erreur(ec));
  return ecrire_fichier_atomique(*dossier / nom_fichier_installes, serialiser_installes(installes));
}

std::expected<void, std::string> modifier_installes(const Application& app,
                                                    const std::function<void(Installes&)>& changement) {
  std::lock_guard garde(verrou_registre());
  auto installes = lire_installes(app);
  changement(installes);
  return ecrire_installes(app, installes);
}

}  // namespace vxg

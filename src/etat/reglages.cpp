/*
 * Loads, checks and saves the download-limit settings. The slot in Etat serves as a cache: the
 * first read fills it from disk, later reads stay in memory, and a write updates the file before
 * the slot. Parsing starts from the default Reglages and returns them when the limit is unusable.
 */
#include "etat/reglages.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "etat/dossiers.hpp"
#include "etat/etat.hpp"
#include "etat/fichier_atomique.hpp"

namespace vxg {
namespace {

constexpr const char* nom_fichier_reglages = "reglages.json";

}  // namespace

// Both bounds are included: 0.1 and 1000 pass, 0.05 and 1000.5 do not.
bool limite_valide(double mo_s) { return std::isfinite(mo_s) && mo_s >= limite_mo_s_min && mo_s <= limite_mo_s_max; }

std::string serialiser_reglages(const Reglages& reglages) {
  nlohmann::json doc = {{"limite_active", reglages.limite_active}, {"limite_mo_s", reglages.limite_mo_s}};
  return doc.dump();
}

Reglages analyser_reglages(const std::string& texte) {
  Reglages r;
  auto doc = nlohmann::json::parse(texte, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return r;
  auto mo_s = doc.find("limite_mo_s");
  // A limit that cannot be trusted is not applied: the user sees it off and sets it again.
  if (mo_s == doc.end() || !mo_s->is_number() || !limite_valide(mo_s->get<double>())) return r;
  r.limite_mo_s = mo_s->get<double>();
  auto active = doc.find("limite_active");
  // A missing or non-boolean flag means off, but the valid limit is kept. With the flag true and a
  // limit of 5000, the check above has already returned the defaults: off, 2 Mo/s.
  r.limite_active = active != doc.end() && active->is_boolean() && active->get<bool>();
  return r;
}

Reglages lire_reglages(const Application& app, Etat& etat) {
  // Two layers: the outer one fails when the lock is broken, the inner one is empty until
  // something was loaded or written.
  if (auto en_memoire = etat.reglages.copie(); en_memoire && *en_memoire) return **en_memoire;
  Reglages r;
  if (auto dossier = dossier_donnees(app))
    if (auto texte = lire_fichier(*dossier / nom_fichier_reglages)) r = analyser_reglages(*texte);
  // Defaults are stored too, so a missing file is not looked for again during the run.
  auto garde = etat.reglages.avec([&](auto& g) {
    if (!g) g = r;  // a write meanwhile wins
    return *g;
  });
  // With a broken lock, the values just read from disk still serve.
  return garde ? *garde : r;
}

std::expected<void, std::string> ecrire_reglages(const Application& app, Etat& etat, const Reglages& reglages) {
  auto dossier = dossier_donnees(app);
  if (!dossier) return std::unexpected(dossier.error());
  if (auto ecrit = ecrire_fichier_atomique(*dossier / nom_fichier_reglages, serialiser_reglages(reglages)); !ecrit)
    return ecrit;
  // Memory follows the disk, so a failed write leaves the cached settings as they were.
  auto garde = etat.reglages.avec([&](auto& g) { g = reglages; });
  if (!garde) return std::unexpected(garde.error());
  return {};
}

}  // namespace vxg

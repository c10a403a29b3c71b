/*
 * Reads, changes and applies the stored download limit. The two commands answer through en_json
 * and so share one shape, while limite_en_vigueur combines the setting with whether a game runs
 * and converts it to bytes per second.
 */
#include "installation/limite_pendant_jeu.hpp"

#include <cmath>

#include "erreurs/erreurs.hpp"
#include "etat/jeux_lances.hpp"
#include "etat/reglages.hpp"

namespace vxg {
namespace {

nlohmann::json en_json(const Reglages& r) { return {{"active", r.limite_active}, {"mo_s", r.limite_mo_s}}; }

}  // namespace

std::expected<nlohmann::json, std::string> limite_telechargement(const Application& app, Etat& etat) {
  return en_json(lire_reglages(app, etat));
}

std::expected<nlohmann::json, std::string> regler_limite_telechargement(const Application& app, Etat& etat,
                                                                        const nlohmann::json& active,
                                                                        const nlohmann::json& mo_s) {
  if (!active.is_boolean()) return echec<Erreur::limite_active_refusee>();
  // The type test must come first, because get<double>() throws on a value such as a string.
  if (!mo_s.is_number() || !limite_valide(mo_s.get<double>())) return echec<Erreur::limite_refusee>();
  // Starts from the stored settings, so that fields other than these two are written back
  // unchanged.
  Reglages r = lire_reglages(app, etat);
  r.limite_active = active.get<bool>();
  r.limite_mo_s = mo_s.get<double>();
  if (auto ecrit = ecrire_reglages(app, etat, r); !ecrit) return std::unexpected(ecrit.error());
  return en_json(r);
}

std::optional<std::uint64_t> limite_en_vigueur(const Application& app, Etat& etat) {
  const Reglages r = lire_reglages(app, etat);
  if (!r.limite_active || !un_jeu_tourne(etat)) return std::nullopt;
  // Rounded to the nearest whole byte, since the setting may be fractional, such as 2.5.
  return static_cast<std::uint64_t>(std::llround(r.limite_mo_s * octets_par_mo));
}

}  // namespace vxg

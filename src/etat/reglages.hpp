#pragma once
// The user's settings kept in the data folder (reglages.json): for now the download limit that
// holds while a game started by the launcher runs.
#include <expected>
#include <optional>
#include <string>

#include "etat/application.hpp"

namespace vxg {

struct Etat;

// The limit's bounds in Mo/s (1 Mo = 1048576 bytes, as in the download's texts): below the lower
// one a game's download would take hours, above the upper one no home line is slowed.
inline constexpr double limite_mo_s_min = 0.1;
inline constexpr double limite_mo_s_max = 1000;
// What the account screen offers before the user chose a value.
inline constexpr double limite_mo_s_defaut = 2;
inline constexpr double octets_par_mo = 1048576;

struct Reglages {
  bool limite_active = false;  // off unless the user turned it on
  double limite_mo_s = limite_mo_s_defaut;
  bool operator==(const Reglages&) const = default;
};

// Whether a value of the limit is acceptable (a finite number within the bounds).
bool limite_valide(double mo_s);

// The settings from memory, else from reglages.json, read leniently: a missing or malformed file
// (or a malformed limit) means the limit is off.
Reglages lire_reglages(const Application& app, Etat& etat);
// Rewrites reglages.json whole and atomically, then keeps the settings in memory; on error
// nothing changes, on disk or in memory.
std::expected<void, std::string> ecrire_reglages(const Application& app, Etat& etat, const Reglages& reglages);
// The exact bytes written, and the lenient reading of them.
std::string serialiser_reglages(const Reglages& reglages);
Reglages analyser_reglages(const std::string& texte);

}  // namespace vxg

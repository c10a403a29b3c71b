#pragma once
// What the stand-in service remembers across restarts: sessions, orders, purchases and overlay
// links, in one JSON file rewritten atomically on every change.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vxg::demo {

struct Achat {
  int compte = 0;
  std::string slug;
  std::string ref;
  std::string date;  // "YYYY-MM-DD HH:MM:SS", local time
  double montant = 0;
  std::string fournisseur;
};

struct Commande {
  int compte = 0;
  std::string slug;
  std::string fournisseur;
  std::string etat;  // "attente", "paye" or "annule"
  std::string date;
};

struct Donnees {
  std::map<std::string, int> sessions;      // SHA-256 of a session token → account; never the token
  std::vector<Achat> achats;
  std::map<std::string, Commande> commandes;  // by order reference
  std::map<std::string, std::string> overlays;  // "<account>/<slug>" → overlay link id
};

nlohmann::json en_json(const Donnees& d);
std::expected<Donnees, std::string> depuis_json(const nlohmann::json& j);

// The state file; a missing file is an empty state, an unreadable one an error (never overwritten).
std::expected<Donnees, std::string> charger(const std::filesystem::path& fichier);
std::expected<void, std::string> enregistrer(const std::filesystem::path& fichier, const Donnees& d);

}  // namespace vxg::demo

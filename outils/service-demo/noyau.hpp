#pragma once
// The stand-in service's state and the rules its pages and API share. No HTTP here.
#include <chrono>
#include <expected>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "donnees.hpp"
#include "reglages.hpp"

namespace vxg::demo {

inline constexpr double prix_jeu = 49.99;

struct Compte {
  int id = 0;
  std::string nom;
  std::string discord;
  bool compte_vexora = false;
  bool premium = false;
  std::optional<std::string> premium_jusqua;
};

// A sign-in started by a launcher and not yet collected.
struct Connexion {
  std::string defi;
  std::string page;    // id of its page under /connexion/
  std::string client;  // address of the launcher that started it
  std::chrono::steady_clock::time_point debut;
  std::string etat = "attente";  // "attente", "autorise" or "annule"
  int compte = 0;
};

// An API answer: status and JSON body.
struct Reponse {
  int status = 200;
  nlohmann::json corps;
};

Reponse erreur(int status, const std::string& code);

class Noyau {
public:
  Noyau(Reglages reglages, Donnees donnees);

  const Reglages& reglages() const { return reglages_; }
  std::string origine() const;
  void fixer_origine(std::string origine);
  std::filesystem::path dossier_archives() const;
  const std::vector<Compte>& comptes() const { return comptes_; }
  const Compte* compte(int id) const;

  // Runs f on the state under the lock; a copy is changed and saved first, so a failed save
  // changes nothing. The answer is f's unless the save failed (500 "stockage").
  Reponse modifier(const std::function<Reponse(Donnees&)>& f);
  // Reads the state under the lock.
  template <class F>
  auto lire(F&& f) {
    std::lock_guard garde(mutex_);
    return f(static_cast<const Donnees&>(donnees_));
  }
  // Pending sign-ins live in memory only: a restart drops them.
  template <class F>
  auto connexions(F&& f) {
    std::lock_guard garde(mutex_);
    return f(connexions_);
  }

  // The account behind a session token, or nothing.
  std::optional<int> session(const nlohmann::json& corps);
  // Whether the account owns the game, and how ("achat" or "premium"); empty when not.
  std::string acces(const Donnees& d, int compte, const std::string& slug) const;

private:
  Reglages reglages_;
  std::vector<Compte> comptes_;
  std::string origine_;
  std::mutex mutex_;
  Donnees donnees_;
  std::map<std::string, Connexion> connexions_;  // by handle `att`
};

// Random hex text from the system's secure generator (2 digits per byte).
std::string hex_aleatoire(std::size_t octets);
// Now, local time, "YYYY-MM-DD HH:MM:SS".
std::string maintenant();
const Jeu* jeu_par_slug_demo(const std::string& slug);
// A string member of a request body, or empty.
std::string texte(const nlohmann::json& corps, const char* nom);

}  // namespace vxg::demo

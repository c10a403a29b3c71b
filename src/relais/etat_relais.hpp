#pragma once
// What the relay keeps in memory for the whole run: its journal, its kept calls and its failure.
// Each slot has its own lock, held only to copy a value in or out.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "etat/verrou.hpp"
#include "version_programme.hpp"

namespace vxg {

// One call handled by the relay; also the payload of the "relais" event.
struct EntreeJournal {
  std::int64_t heure = 0;  // ms since 1970 UTC
  std::string jeu;
  std::string route;
  std::string viewer;
  std::string outil;
  std::string methode;
  bool ok = false;
  std::string detail;
  std::string origine;  // the web page that made the call (its Origin header); empty for the tools
  std::uint64_t manque = 0;  // the kept call this entry is about (its failure or its replay); 0 for none
  bool rejeu = false;        // a kept call sent again
};

// A call that the game did not answer, kept to be sent again once the game is back: what the relay
// sent to the game, and what the journal shows of it.
struct AppelManque {
  std::uint64_t id = 0;    // from 1, in the order the calls were kept
  std::int64_t heure = 0;  // when it was kept, ms since 1970 UTC (the store's clock)
  std::string jeu;         // the court
  std::uint16_t port = 0;
  std::string cible;  // path and query, as forwarded
  std::string route;  // the journal's label
  std::string viewer;
  std::string outil;
  std::string methode;
};

struct Manques {
  std::deque<AppelManque> appels;  // oldest first
  std::uint64_t dernier_id = 0;
  std::vector<std::string> en_envoi;  // courts whose kept calls are being sent now
};

inline constexpr std::size_t taille_journal = taille_journal_programme;

struct EtatRelais {
  Verrou<std::optional<std::string>> erreur;
  Verrou<std::deque<EntreeJournal>> journal;  // newest first, at most taille_journal
  Verrou<Manques> manques;                    // apart from the journal, with limits of its own
  std::function<std::int64_t()> horloge;      // the kept calls' clock (ms); the system's when empty
};

}  // namespace vxg

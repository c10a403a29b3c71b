#pragma once
// The relay journal: the calls forwarded to the games, newest first, pushed to the page as the
// event "relais".
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "etat/application.hpp"
#include "etat/etat.hpp"
#include "relais/etat_relais.hpp"

namespace vxg::relais {

inline constexpr const char* nom_evenement_relais = "relais";

// Milliseconds since 1970 UTC from the system clock; 0 when the clock is set before 1970.
std::int64_t heure_actuelle();

// The journal's label for a route: for "action", the first "fx" value of the tool's query.
std::string route_journal(std::string_view route, std::string_view requete);

// The entry as the event carries it: members in the record's own order.
nlohmann::ordered_json entree_evenement(const EntreeJournal& entree);
// The same, written straight to text (the relay's path for every call).
std::string texte_evenement(const EntreeJournal& entree);
// The entry as relais_etat lists it: members in name order.
nlohmann::json entree_liste(const EntreeJournal& entree);

// Adds the entry at the front (at most taille_journal kept) and emits the event. A broken journal
// lock adds nothing; a failed emission is ignored.
void consigner(const Application& app, EtatRelais& etat, EntreeJournal entree);

}  // namespace vxg::relais

#pragma once
// Calls the relay could not deliver because the game did not answer (closed, crashed, restarting):
// kept for a while, apart from the journal, so that the streamer can send them once the game is
// back. The viewers paid for them; the tool was told 502 and does not retry.
#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "etat/application.hpp"
#include "etat/etat.hpp"
#include "relais/client_local.hpp"

namespace vxg::relais {

inline constexpr std::size_t manques_par_jeu = 500;                  // the oldest goes beyond
inline constexpr std::int64_t duree_manques_ms = 15LL * 60 * 1000;  // a gift older than that is stale
// Between two replays: the game takes them one by one, as a live's gifts come.
inline constexpr std::chrono::milliseconds pause_entre_rejeux{100};
// The longest forwarded target kept: a tool's link with its viewer is a few hundred bytes.
inline constexpr std::size_t taille_max_cible_gardee = 8192;

// The store's time: its injected clock, or the system's.
std::int64_t heure_manques(const EtatRelais& etat);

// Keeps the call (its id and time are given here) and returns its id; 0 when the store is broken.
std::uint64_t garder_manque(EtatRelais& etat, AppelManque appel);

// Every kept call still fresh, oldest first.
std::vector<AppelManque> lister_manques(EtatRelais& etat);

// Forgets the kept calls of one game (a court); how many went.
std::size_t oublier_manques(EtatRelais& etat, std::string_view jeu);

struct BilanEnvoi {
  std::size_t envoyes = 0;   // left for the game (answered, below 400 or not, or silent)
  std::size_t restants = 0;  // still kept, the game having stopped answering meanwhile
};

// Sends the kept calls of one game in their order, one at a time with `pause` between them, each
// taken out of the store before it goes and journalled as a replay; a call that could not leave
// goes back in its place and ends the round; one that left and got no answer is not kept again
// (the game may act on it late) and ends the round too. "envoi_en_cours" while another round or resend for that
// game runs.
std::expected<BilanEnvoi, std::string> envoyer_manques(const Application& app, EtatRelais& etat, std::string_view jeu,
                                                       const ClientLocal& client,
                                                       std::chrono::milliseconds pause = pause_entre_rejeux);

// Sends one kept call, by its id, the same way. True when it left; false when it could not (the
// call stays kept). "appel_absent" when no such call is kept.
std::expected<bool, std::string> renvoyer_manque(const Application& app, EtatRelais& etat, std::uint64_t id,
                                                 const ClientLocal& client);

}  // namespace vxg::relais

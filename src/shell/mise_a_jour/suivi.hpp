#pragma once
// What a window keeps of the updater between the page's calls, whichever window it is: the last
// offer the page was shown, and whether an installation is under way; and the pace of the progress
// it is sent.
#include <expected>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "shell/mise_a_jour/manifeste.hpp"
#include "shell/mise_a_jour/mise_a_jour.hpp"

namespace vxg::shell {

// Any thread.
class SuiviMiseAJour {
public:
  // Keeps what a check found, unless an installation is under way (it goes on with its own offer).
  void retenir(const std::optional<MiseAJourOfferte>& trouvee);
  // The offer to install, the installation under way from then on; the updater's refusal otherwise
  // (one already under way, nothing offered yet, the program's own file unknown).
  std::expected<MiseAJourOfferte, std::string> commencer(bool programme_connu);
  // The installation ended; after a successful one nothing is left to install.
  void terminer(bool reussie);

private:
  std::mutex mutex_;
  std::optional<MiseAJourOfferte> offre_;
  bool en_cours_ = false;
};

// What the page reads of a check: {version, notes, date}, or null when nothing newer is offered.
nlohmann::json offre_pour_page(const std::optional<MiseAJourOfferte>& trouvee);

// Passes progress on at most every 100 ms, and always the last: a fast download would otherwise send
// the page one message per network chunk.
RappelProgres espacer_progres(RappelProgres rappel);

}  // namespace vxg::shell

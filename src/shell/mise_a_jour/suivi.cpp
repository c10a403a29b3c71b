/*
 * Guards the last offer and the installation flag with one mutex, and prepares what the page
 * receives. A successful commencer must be paired with a terminer, or every later attempt is
 * refused as already under way.
 */
#include "shell/mise_a_jour/suivi.hpp"

#include <chrono>
#include <memory>

#include "erreurs/erreurs.hpp"

namespace vxg::shell {

void SuiviMiseAJour::retenir(const std::optional<MiseAJourOfferte>& trouvee) {
  std::lock_guard garde(mutex_);
  if (!en_cours_) offre_ = trouvee;
}

std::expected<MiseAJourOfferte, std::string> SuiviMiseAJour::commencer(bool programme_connu) {
  std::lock_guard garde(mutex_);
  if (en_cours_) return echec<Erreur::maj_en_cours>();
  if (!offre_) return echec<Erreur::maj_absente>();
  if (!programme_connu) return echec<Erreur::maj_sans_programme>();
  en_cours_ = true;
  // A copy is returned, so the installation reads its offer without holding the lock.
  return *offre_;
}

void SuiviMiseAJour::terminer(bool reussie) {
  std::lock_guard garde(mutex_);
  en_cours_ = false;
  if (reussie) offre_.reset();
}

nlohmann::json offre_pour_page(const std::optional<MiseAJourOfferte>& trouvee) {
  if (!trouvee) return nullptr;
  return {{"version", trouvee->version}, {"notes", trouvee->notes}, {"date", trouvee->date}};
}

RappelProgres espacer_progres(RappelProgres rappel) {
  constexpr auto intervalle = std::chrono::milliseconds(100);
  // Shared so that copies of the returned callback keep one pace.
  auto dernier = std::make_shared<std::chrono::steady_clock::time_point>();
  return [rappel = std::move(rappel), dernier, intervalle](std::uint64_t recu, std::optional<std::uint64_t> total) {
    auto maintenant = std::chrono::steady_clock::now();
    // 50 ms after a message, 400 of 1000 bytes is dropped, but 1000 of 1000 passes.
    if (maintenant - *dernier < intervalle && (!total || recu != *total)) return;
    *dernier = maintenant;
    rappel(recu, total);
  };
}

}  // namespace vxg::shell

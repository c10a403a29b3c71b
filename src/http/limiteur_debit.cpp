#include "http/limiteur_debit.hpp"

#include <algorithm>
#include <thread>

namespace vxg {

std::optional<std::uint64_t> LimiteurDebit::limite(Horloge::time_point maintenant) {
  {
    std::lock_guard garde(mutex_);
    if (lue_a_ && maintenant - *lue_a_ < intervalle_lecture_limite) return limite_lue_;
  }
  // Two transfers may both ask at once: harmless, and neither waits on the other.
  std::optional<std::uint64_t> lue = source_ ? source_() : std::nullopt;
  if (lue && *lue == 0) lue = 1;
  std::lock_guard garde(mutex_);
  limite_lue_ = lue;
  lue_a_ = maintenant;
  return lue;
}

void LimiteurDebit::relire() {
  std::lock_guard garde(mutex_);
  lue_a_.reset();
}

LimiteurDebit::Horloge::time_point LimiteurDebit::reserver(Horloge::time_point maintenant, std::size_t octets,
                                                          std::optional<std::uint64_t> debit) {
  std::lock_guard garde(mutex_);
  if (!debit) {
    libre_ = {};
    return maintenant;
  }
  // A line that ended in the past gives no credit: a burst after a pause is paced too.
  const auto debut = std::max(maintenant, libre_);
  const auto duree = std::chrono::duration<double>(static_cast<double>(octets) / static_cast<double>(*debit));
  libre_ = debut + std::chrono::duration_cast<Horloge::duration>(duree);
  return libre_;
}

void LimiteurDebit::payer(std::size_t octets) {
  const auto fin = reserver(Horloge::now(), octets, limite(Horloge::now()));
  for (auto maintenant = Horloge::now(); maintenant < fin; maintenant = Horloge::now()) {
    std::this_thread::sleep_for(std::min<Horloge::duration>(fin - maintenant, tranche_attente_limite));
    if (!limite(Horloge::now())) return;  // the game ended meanwhile
  }
}

}  // namespace vxg

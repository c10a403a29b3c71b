#include "etat/jeux_lances.hpp"

#include <algorithm>
#include <vector>

#include "etat/etat.hpp"

namespace vxg {

void retenir_jeu(Etat& etat, std::unique_ptr<Processus> processus) {
  // Those that ended go first: a streamer who relaunches a game all evening keeps no pile of
  // system handles, whether the limit is on or not.
  (void)un_jeu_tourne(etat);
  std::shared_ptr<const Processus> p = std::move(processus);
  (void)etat.jeux_lances.avec([&](auto& jeux) { jeux.push_back(std::move(p)); });
}

bool un_jeu_tourne(Etat& etat) {
  auto jeux = etat.jeux_lances.copie();
  if (!jeux) return false;
  std::vector<const Processus*> finis;
  bool tourne = false;
  for (const auto& p : *jeux) {
    if (p->en_cours())
      tourne = true;
    else
      finis.push_back(p.get());
  }
  if (!finis.empty())
    (void)etat.jeux_lances.avec([&](auto& tous) {
      std::erase_if(tous, [&](const auto& p) { return std::ranges::find(finis, p.get()) != finis.end(); });
    });
  return tourne;
}

}  // namespace vxg

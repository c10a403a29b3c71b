#pragma once
// The games this launcher started, followed for as long as they run.
#include <memory>

#include "plateforme/plateforme.hpp"

namespace vxg {

struct Etat;

void retenir_jeu(Etat& etat, std::unique_ptr<Processus> processus);
// Whether a game started by the launcher still runs; those that ended are forgotten. Asks the
// system about each one, outside the state's lock.
bool un_jeu_tourne(Etat& etat);

}  // namespace vxg

#pragma once
// The application handle handed to commands: how the core reaches the outside world.
#include <functional>
#include <string>

#include "etat/config.hpp"
#include "plateforme/plateforme.hpp"

namespace vxg {

// Emits an application event ("progres", "relais") with its payload already serialised as JSON.
// May be called from any thread.
using Emetteur = std::function<void(const std::string& nom, const std::string& donnees_json)>;

struct Application {
  Plateforme& plateforme;
  Config config;
  Emetteur emettre;
};

}  // namespace vxg

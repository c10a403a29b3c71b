#pragma once
// The state kept in memory for the whole run. Each slot has its own lock, held only to copy a
// value in or out; no code holds two at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "etat/reglages.hpp"
#include "etat/verrou.hpp"
#include "plateforme/plateforme.hpp"

namespace vxg {

class ClientHttp;   // the shared HTTP client, defined with the service client
struct EtatRelais;  // the relay's journal and kept calls, defined with the relay

struct Attente {
  std::string att;        // the service's handle for the pending sign-in
  std::string verifieur;  // 64 characters; only its digest has been sent so far
};

struct Etat {
  Verrou<std::optional<std::string>> session;
  Verrou<std::optional<Attente>> attente;
  Verrou<std::optional<Reglages>> reglages;  // reglages.json once read or written
  // The games started by lancer_jeu that may still run (see jeux_lances.hpp).
  Verrou<std::vector<std::shared_ptr<const Processus>>> jeux_lances;
};

struct Partage {
  std::shared_ptr<ClientHttp> client;
  std::shared_ptr<EtatRelais> relais;
};

}  // namespace vxg

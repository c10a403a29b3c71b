#pragma once
// How the stand-in service behaves: where it keeps its state, what it sells, which sign-ins it
// accepts. Set by flags in the program, directly by the tests.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include "version_programme.hpp"

namespace vxg::demo {

struct Reglages {
  std::filesystem::path donnees;    // folder of the state file
  std::filesystem::path archives;   // files served under /telechargements/; empty: donnees / "archives"
  std::filesystem::path certificat;  // PEM of the server certificate
  std::filesystem::path cle;         // its private key
  std::string origine;               // written in the addresses handed out; empty: https://127.0.0.1:<port>
  bool vente_active = true;
  bool paypal = true;
  bool compte_premium = false;       // a second account, with a Premium subscription, can sign in
  bool connexion_configuree = true;  // false: sign-ins answer "non_configure"
  // The update manifest's version: by default the program's own, so that nothing is offered.
  std::string version_offerte{version_programme};
  std::chrono::seconds duree_connexion{600};  // a pending sign-in expires after this
  std::size_t connexions_max = 10;   // pending sign-ins one client may hold at once
  bool journal = false;              // one line per request on standard error (never a body)
  std::size_t debit = 0;             // archives served at this many KiB/s; 0: as fast as the disk
};

}  // namespace vxg::demo

#pragma once
// The messages the injected bridge script posts to the shell, and the replies it gets back.
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vxg::shell {

enum class Demande {
  commande,
  minimiser,
  basculer_maximiser,
  fermer,
  glisser,
  ouvrir_url,
  reveler_dossier,
  verifier_mise_a_jour,
  installer_mise_a_jour,
  redemarrer,
};

struct Message {
  std::int64_t id = 0;
  Demande demande = Demande::commande;
  std::string nom;                 // the command's name
  nlohmann::json arguments;        // the command's arguments object
  std::string texte;               // the URL to open, the folder to reveal
};

// A fresh random key for this run; only the application's own top-level document learns it.
std::string nouvelle_cle();

// Checks the key first (a message without it comes from elsewhere than our own page: the table's
// appel_refuse, as for any message not from the application's own top-level document), then the
// envelope `{id, type, cle, …}`; the shell's own error text otherwise.
std::expected<Message, std::string> lire_message(const nlohmann::json& brut, std::string_view cle);
// The envelope alone, for a transport that has checked who sent it by other means (the browser
// page's cookie).
std::expected<Message, std::string> lire_demande(const nlohmann::json& brut);

// Replies as the bridge script reads them.
std::string reponse_valeur(const nlohmann::json& valeur);
std::string reponse_erreur(std::string_view erreur);

// The bridge script, with the key of this run written in (link script and drag region included).
std::string script_pont(std::string_view cle);
// The opener's link rule, which every bridge ends with (it closes the bridge's function).
std::string_view script_liens_et_fin();

// A JavaScript expression that delivers an event to the page.
std::string appel_emettre(std::string_view nom, std::string_view donnees_json);
// A JavaScript expression that reports a transfer's progress to the call `id`.
std::string appel_progres(std::int64_t id, std::uint64_t recu, std::optional<std::uint64_t> total);

}  // namespace vxg::shell

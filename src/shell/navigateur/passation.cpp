/*
 * Stores a port and a token as a small JSON file, reads them back, and trades the token over
 * loopback HTTP for an entry address. Reading refuses a file without a usable port but turns a
 * missing or malformed token into an empty one, and an empty token stops the request before any
 * connection is made.
 */
#include "shell/navigateur/passation.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "etat/fichier_atomique.hpp"
#include "shell/navigateur/acces.hpp"
#include "shell/navigateur/script_pont.hpp"

namespace vxg::shell {

using nlohmann::json;

std::expected<void, std::string> ecrire_passation(const std::filesystem::path& dossier, const Passation& p) {
  json v{{"port", p.port}};
  if (!p.jeton.empty()) v["jeton"] = p.jeton;
  return ecrire_fichier_atomique(dossier / nom_fichier_passation, v.dump(), true);
}

std::optional<Passation> lire_passation(const std::filesystem::path& dossier) {
  auto texte = lire_fichier(dossier / nom_fichier_passation);
  if (!texte) return std::nullopt;
  // Exceptions are off: broken JSON gives a discarded value, which fails the object test below.
  auto v = json::parse(*texte, nullptr, false);
  if (!v.is_object() || !v.contains("port") || !v["port"].is_number_unsigned()) return std::nullopt;
  // Read wide, then checked: 65537 is refused here, where a direct cast to 16 bits would give port
  // 1.
  auto port = v["port"].get<std::uint64_t>();
  if (port == 0 || port > 65535) return std::nullopt;
  std::string jeton;
  if (auto j = v.find("jeton"); j != v.end() && j->is_string() && j->get_ref<const std::string&>().size() == 64)
    jeton = j->get<std::string>();
  return Passation{static_cast<std::uint16_t>(port), jeton};
}

void oublier_jeton(const std::filesystem::path& dossier, const Passation& p) {
  auto lue = lire_passation(dossier);
  if (!lue || lue->port != p.port || lue->jeton.empty() || !egal_constant(lue->jeton, p.jeton)) return;
  (void)ecrire_passation(dossier, {p.port, ""});
}

std::optional<std::string> demander_entree(const Passation& p) {
  if (p.jeton.empty()) return std::nullopt;
  httplib::Client client("127.0.0.1", p.port);
  client.set_connection_timeout(std::chrono::seconds(2));
  client.set_read_timeout(std::chrono::seconds(5));
  client.set_keep_alive(false);
  httplib::Headers entetes{{"Authorization", "Bearer " + p.jeton}};
  auto r = client.Post(std::string(chemin_passation).c_str(), entetes, "", "text/plain");
  if (!r || r->status != 200) return std::nullopt;
  const std::string attendu = "http://127.0.0.1:" + std::to_string(p.port) + std::string(chemin_entree);
  // The answer goes to a browser, so only this port's entry path followed by exactly 64 characters
  // is accepted.
  if (!r->body.starts_with(attendu) || r->body.size() != attendu.size() + 64) return std::nullopt;
  return r->body;
}

}  // namespace vxg::shell

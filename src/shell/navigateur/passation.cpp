#include "shell/navigateur/passation.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "etat/fichier_atomique.hpp"
#include "shell/navigateur/acces.hpp"
#include "shell/navigateur/script_pont.hpp"

namespace vxg::shell {

using nlohmann::json;

std::expected<void, std::string> ecrire_passation(const std::filesystem::path& dossier, const Passation& p) {
  return ecrire_fichier_atomique(dossier / nom_fichier_passation, json{{"jeton", p.jeton}, {"port", p.port}}.dump(),
                                 true);
}

std::optional<Passation> lire_passation(const std::filesystem::path& dossier) {
  auto texte = lire_fichier(dossier / nom_fichier_passation);
  if (!texte) return std::nullopt;
  auto v = json::parse(*texte, nullptr, false);
  if (!v.is_object() || !v.contains("port") || !v["port"].is_number_unsigned() || !v.contains("jeton") ||
      !v["jeton"].is_string())
    return std::nullopt;
  auto port = v["port"].get<std::uint64_t>();
  auto jeton = v["jeton"].get<std::string>();
  if (port == 0 || port > 65535 || jeton.size() != 64) return std::nullopt;
  return Passation{static_cast<std::uint16_t>(port), jeton};
}

void effacer_passation(const std::filesystem::path& dossier, const Passation& p) {
  auto lue = lire_passation(dossier);
  if (!lue || lue->port != p.port || !egal_constant(lue->jeton, p.jeton)) return;
  std::error_code ignore;
  std::filesystem::remove(dossier / nom_fichier_passation, ignore);
}

std::optional<std::string> demander_entree(const Passation& p) {
  httplib::Client client("127.0.0.1", p.port);
  client.set_connection_timeout(std::chrono::seconds(2));
  client.set_read_timeout(std::chrono::seconds(5));
  client.set_keep_alive(false);
  httplib::Headers entetes{{"Authorization", "Bearer " + p.jeton}};
  auto r = client.Post(std::string(chemin_passation).c_str(), entetes, "", "text/plain");
  if (!r || r->status != 200) return std::nullopt;
  const std::string attendu = "http://127.0.0.1:" + std::to_string(p.port) + std::string(chemin_entree);
  if (!r->body.starts_with(attendu) || r->body.size() != attendu.size() + 64) return std::nullopt;
  return r->body;
}

}  // namespace vxg::shell

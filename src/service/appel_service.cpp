/*
 * Posts JSON to the service and turns the answer into a status and a JSON value; only a missing
 * answer is an error, so callers must check the status themselves.
 */
#include "service/appel_service.hpp"

#include <algorithm>

#include "http/texte_corps.hpp"

namespace vxg {

nlohmann::json objet_illisible() { return {{"ok", false}, {"error", texte_de<Erreur::illisible>()}}; }

std::string base_api(const Config& config) { return config.origine_service + "/api/"; }

std::expected<ReponseService, std::string> appel_service(ClientHttp& client, const Config& config,
                                                         std::string_view chemin, const nlohmann::json& corps) {
  const std::string url = base_api(config) + std::string(chemin);
  // With `replace`, invalid UTF-8 becomes U+FFFD; the default handler would throw.
  const std::string texte = corps.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  auto reponse = client.poster(url, texte,
                               {std::string("User-Agent: ") + agent_utilisateur, "Content-Type: application/json"});
  if (!reponse) return echec<Erreur::reseau>();

  ReponseService r;
  r.status = static_cast<std::uint16_t>(std::clamp<long>(reponse->first.status, 0, 65535));
  const std::string decode = texte_corps(reponse->second, reponse->first.entete("content-type"));
  // The `false` turns exceptions off: a parse failure gives a discarded value, replaced just
  // below.
  r.corps = nlohmann::json::parse(decode, nullptr, false);
  if (r.corps.is_discarded()) r.corps = objet_illisible();
  return r;
}

}  // namespace vxg

/*
 * Checks a URL against the ports the page may call, turns it into a loopback request and runs it
 * to its end on the calling thread. A refused address is an error, but a call that got no answer
 * is a success with status 0, so callers must look at both.
 */
#include "relais/appel_local.hpp"

#include <algorithm>

#include "erreurs/erreurs.hpp"
#include "relais/serveur.hpp"
#include "url/url.hpp"

namespace vxg::relais {

std::expected<nlohmann::json, std::string> appeler_local(const Catalogue& catalogue, std::string_view texte,
                                                         const std::optional<nlohmann::json>& corps,
                                                         std::uint16_t port_du_relais) {
  auto adresse = url::analyser(texte);
  if (!adresse) return echec<Erreur::adresse>();
  // A URL without a port counts as port 80, which must itself be admitted below.
  const std::uint16_t port = adresse->numero_port.value_or(80);
  auto ports = ports_jeux(catalogue);
  const bool port_admis = port == port_du_relais || std::find(ports.begin(), ports.end(), port) != ports.end();
  // The host is compared as text: "localhost" is refused.
  if (adresse->schema != "http" || !adresse->hote || adresse->hostname() != "127.0.0.1" || !port_admis)
    return echec<Erreur::adresse_refusee>();

  AppelLocal appel;
  appel.port = port;
  appel.cible = adresse->pathname();
  if (adresse->requete) appel.cible += "?" + *adresse->requete;
  appel.entetes.emplace_back("User-Agent", agent_test);
  // A JSON null counts as no body, so the call stays a GET.
  if (corps && !corps->is_null()) {
    appel.methode = "POST";
    appel.entetes.emplace_back("Content-Type", "application/json");
    // With `replace`, invalid UTF-8 in a string becomes U+FFFD; the default handler would throw.
    appel.corps = corps->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  const ClientLocal client(port == port_du_relais ? delai_appel_par_relais : delai_appel_local);
  auto reponse = client.appeler_bloquant(appel);
  if (!reponse) return nlohmann::json{{"corps", ""}, {"status", 0}};
  return nlohmann::json{{"corps", std::move(reponse->corps)}, {"status", reponse->status}};
}

std::expected<nlohmann::json, std::string> appeler_local(const Catalogue& catalogue, std::string_view url,
                                                         const std::optional<nlohmann::json>& corps) {
  return appeler_local(catalogue, url, corps, port_relais);
}

}  // namespace vxg::relais

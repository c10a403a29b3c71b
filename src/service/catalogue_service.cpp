#include "catalogue/catalogue.hpp"
#include "service/appel_service.hpp"
#include "service/commandes_service.hpp"

namespace vxg {
namespace {

using nlohmann::json;

bool slug_integre(const std::string& slug) {
  for (const auto& jeu : catalogue())
    if (jeu.slug == slug) return true;
  return false;
}

}  // namespace

std::expected<json, std::string> catalogue_service(const Application& app, Partage& p) {
  // A plain GET: neither the session token nor a header of ours goes with it.
  auto reponse = p.client->obtenir(app.config.origine_service + "/launcher/games.json");
  if (!reponse) return echec<Erreur::reseau>();
  // The status is not looked at: any JSON answer is used.
  json doc = json::parse(reponse->second, nullptr, false);
  if (doc.is_discarded()) return echec<Erreur::illisible>();

  json versions = json::array();
  if (!doc.is_array()) return versions;
  for (const auto& element : doc) {
    if (!element.is_object()) continue;
    auto id = element.find("id");
    if (id == element.end() || !id->is_string() || !slug_integre(id->get<std::string>())) continue;
    json entree = json::object();
    for (const char* membre : {"id", "version", "size", "name"}) {
      auto it = element.find(membre);
      entree[membre] = it != element.end() ? *it : json(nullptr);
    }
    versions.push_back(std::move(entree));
  }
  return versions;
}

}  // namespace vxg

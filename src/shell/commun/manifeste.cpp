/*
 * Decides from the JSON text of an update manifest whether a newer version is on offer for one
 * platform, and where to fetch it. The versions are compared before the address is looked at, so a
 * manifest that is not newer gives an empty optional even when it has no url or signature. Past
 * that point, a missing or empty url or signature is an error.
 */
#include "shell/commun/manifeste.hpp"

#include <nlohmann/json.hpp>

#include "erreurs/erreurs.hpp"
#include "shell/commun/version.hpp"

namespace vxg::shell {

using nlohmann::json;

std::expected<std::optional<MiseAJourOfferte>, std::string> lire_manifeste(std::string_view texte,
                                                                           std::string_view version_courante,
                                                                           std::string_view cible) {
  auto m = json::parse(texte, nullptr, false);
  if (m.is_discarded() || !m.is_object()) return echec<Erreur::manifeste_illisible>();
  auto chaine = [](const json& o, const char* nom) -> std::optional<std::string> {
    auto it = o.find(nom);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  auto version = chaine(m, "version");
  if (!version) return echec<Erreur::manifeste_sans_version>();
  auto ordre = comparer_versions(*version, version_courante);
  if (!ordre) return std::unexpected(ordre.error());
  // Equal and older both mean no offer: with 1.2.0 running, 1.2.0 and 1.2.0-rc.1 both stop here.
  if (*ordre <= 0) return std::optional<MiseAJourOfferte>{};

  MiseAJourOfferte offre{*version, chaine(m, "notes").value_or(""), chaine(m, "pub_date").value_or(""), "", ""};
  const json* source = &m;
  if (auto p = m.find("platforms"); p != m.end() && p->is_object()) {
    // The entry replaces the top level as a whole: if it lacks url or signature, the top-level
    // value does not fill the gap.
    if (auto e = p->find(std::string(cible)); e != p->end() && e->is_object()) source = &*e;
  }
  auto url = chaine(*source, "url");
  auto signature = chaine(*source, "signature");
  if (!url || !signature || url->empty() || signature->empty())
    return echec<Erreur::maj_non_publiee>(cible);
  // The file is verified by its signature anyway; the address must still not leave the web.
  if (!url->starts_with("https://")) return echec<Erreur::maj_adresse_refusee>(*url);
  offre.url = std::move(*url);
  offre.signature = std::move(*signature);
  return offre;
}

}  // namespace vxg::shell

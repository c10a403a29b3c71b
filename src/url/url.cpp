/*
 * Writes a parsed URL record back as text, whole or piece by piece. href() joins the stored fields
 * and relies on host() and pathname() for the parts that need formatting; origin() uses host()
 * too. Stored texts are joined as they are, with no encoding step here.
 */
#include "url/url.hpp"

namespace vxg::url {

bool schema_special(std::string_view schema) {
  return schema == "http" || schema == "https" || schema == "ws" || schema == "wss" || schema == "ftp" ||
         schema == "file";
}

std::optional<std::uint16_t> port_par_defaut(std::string_view schema) {
  if (schema == "http" || schema == "ws") return 80;
  if (schema == "https" || schema == "wss") return 443;
  if (schema == "ftp") return 21;
  return std::nullopt;
}

bool Url::est_special() const { return schema_special(schema); }

bool Url::a_chemin_opaque() const { return std::holds_alternative<std::string>(chemin); }

std::string Url::href() const {
  std::string sortie = schema + ":";
  if (hote) {
    sortie += "//";
    // A password without a user name still gets its colon, as in ":secret@".
    if (!nom_utilisateur.empty() || !mot_de_passe.empty()) {
      sortie += nom_utilisateur;
      if (!mot_de_passe.empty()) sortie += ":" + mot_de_passe;
      sortie += "@";
    }
    sortie += host();
  } else if (const auto* segments = std::get_if<std::vector<std::string>>(&chemin);
             segments && segments->size() > 1 && segments->front().empty()) {
    // Without "/." the path "//x" would read back as a host.
    sortie += "/.";
  }
  sortie += pathname();
  // A query that is present but empty keeps its "?" here, while search() returns nothing for it;
  // the fragment and hash() differ in the same way.
  if (requete) sortie += "?" + *requete;
  if (fragment) sortie += "#" + *fragment;
  return sortie;
}

std::string Url::origin() const {
  if (schema == "blob") {
    // A blob URL takes its origin from the URL held in its path. The inner scheme must be http or
    // https, so the recursion stops after one level.
    const auto interieure = analyser(pathname());
    if (interieure && (interieure->schema == "http" || interieure->schema == "https"))
      return interieure->origin();
    return "null";
  }
  if (schema == "http" || schema == "https" || schema == "ws" || schema == "wss" || schema == "ftp")
    return schema + "://" + host();
  return "null";
}

std::string Url::protocol() const { return schema + ":"; }

std::string Url::host() const {
  if (!hote) return {};
  if (!numero_port) return serialiser_hote(*hote);
  return serialiser_hote(*hote) + ":" + std::to_string(*numero_port);
}

std::string Url::hostname() const { return hote ? serialiser_hote(*hote) : std::string(); }

std::string Url::port() const { return numero_port ? std::to_string(*numero_port) : std::string(); }

std::string Url::pathname() const {
  if (const auto* opaque = std::get_if<std::string>(&chemin)) return *opaque;
  std::string sortie;
  // No segments give an empty path; "a" followed by an empty segment gives "/a/".
  for (const auto& segment : std::get<std::vector<std::string>>(chemin)) sortie += "/" + segment;
  return sortie;
}

std::string Url::search() const { return requete && !requete->empty() ? "?" + *requete : std::string(); }

std::string Url::hash() const { return fragment && !fragment->empty() ? "#" + *fragment : std::string(); }

}  // namespace vxg::url

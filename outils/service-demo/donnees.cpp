/*
 * Converts the service's state to and from JSON and keeps it in one file. charger reads and parses
 * the text, then passes it to depuis_json; enregistrer makes the folder and writes what en_json
 * produces. The two converters mirror each other: a field added to one must be added to the other
 * under the same name. Failures come back as text in std::expected, prefixed with the file's path
 * when loading.
 */
#include "donnees.hpp"

#include <system_error>

#include "etat/fichier_atomique.hpp"

namespace vxg::demo {

using nlohmann::json;

json en_json(const Donnees& d) {
  json achats = json::array();
  for (const auto& a : d.achats)
    achats.push_back({{"compte", a.compte}, {"slug", a.slug}, {"ref", a.ref}, {"date", a.date},
                      {"montant", a.montant}, {"fournisseur", a.fournisseur}});
  json commandes = json::object();
  for (const auto& [ref, c] : d.commandes)
    commandes[ref] = {{"compte", c.compte}, {"slug", c.slug}, {"fournisseur", c.fournisseur},
                      {"etat", c.etat}, {"date", c.date}};
  return {{"sessions", d.sessions}, {"achats", achats}, {"commandes", commandes}, {"overlays", d.overlays}};
}

// Every member is required: at() throws on a missing key and get() on a wrong type, and either one
// rejects the whole document. A newly required field would thus make existing state files fail to
// load.
std::expected<Donnees, std::string> depuis_json(const json& j) {
  try {
    Donnees d;
    d.sessions = j.at("sessions").get<std::map<std::string, int>>();
    for (const auto& a : j.at("achats"))
      d.achats.push_back({a.at("compte").get<int>(), a.at("slug").get<std::string>(), a.at("ref").get<std::string>(),
                          a.at("date").get<std::string>(), a.at("montant").get<double>(),
                          a.at("fournisseur").get<std::string>()});
    for (const auto& [ref, c] : j.at("commandes").items())
      d.commandes[ref] = {c.at("compte").get<int>(), c.at("slug").get<std::string>(),
                          c.at("fournisseur").get<std::string>(), c.at("etat").get<std::string>(),
                          c.at("date").get<std::string>()};
    d.overlays = j.at("overlays").get<std::map<std::string, std::string>>();
    return d;
  } catch (const json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::expected<Donnees, std::string> charger(const std::filesystem::path& fichier) {
  std::error_code ec;
  if (!std::filesystem::exists(fichier, ec)) return Donnees{};
  auto texte = lire_fichier(fichier);
  if (!texte) return std::unexpected(fichier.string() + " : " + texte.error());
  // The final false makes a syntax error yield a discarded value instead of an exception, which is
  // tested on the next line.
  auto doc = json::parse(*texte, nullptr, false);
  if (doc.is_discarded()) return std::unexpected(fichier.string() + " : JSON illisible");
  auto d = depuis_json(doc);
  if (!d) return std::unexpected(fichier.string() + " : " + d.error());
  return d;
}

std::expected<void, std::string> enregistrer(const std::filesystem::path& fichier, const Donnees& d) {
  std::error_code ec;
  // Creates the missing parent folders, so a first run can start without a data folder. A folder
  // that already exists is no error.
  std::filesystem::create_directories(fichier.parent_path(), ec);
  if (ec) return std::unexpected(ec.message());
  // Session digests are not secrets, but the file is the service's alone.
  return ecrire_fichier_atomique(fichier, en_json(d).dump(2), true);
}

}  // namespace vxg::demo

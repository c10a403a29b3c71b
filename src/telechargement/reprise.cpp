/*
 * Keeps, reads back and removes the small JSON record that goes with a partly received file, so
 * that a later download can continue it. The record holds the signature's identity, the server's
 * validator and the announced size. partiel_a_reprendre compares it with the identity the caller
 * has now and with the file on disk, then either returns the part or has both removed. The HTTP
 * side is covered by validateur, which picks the header value worth storing, and lire_plage, which
 * reads the range a server says it sends. Nothing is held in memory between calls: the files on
 * disk are the only state.
 */
#include "telechargement/reprise.hpp"

#include <sodium.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "erreurs/erreurs.hpp"
#include "etat/fichier_atomique.hpp"
#include "plateforme/fichiers.hpp"
#include "texte/casse.hpp"
#include "texte/nombres.hpp"

namespace fs = std::filesystem;

namespace vxg::telechargement {
namespace {

std::string hexa(const unsigned char* octets, std::size_t n) {
  // sodium_bin2hex also writes a terminating zero, hence the extra character that pop_back drops:
  // 2 bytes take 5 characters here and return 4.
  std::string h(n * 2 + 1, '\0');
  sodium_bin2hex(h.data(), h.size(), octets, n);
  h.pop_back();
  return h;
}

// What may go in a header line as it is: visible ASCII and spaces, so that nothing read from a
// server or from the disk can add a line of its own to a request.
bool valeur_entete_sure(std::string_view v) {
  if (v.empty() || v.size() > 1024) return false;
  for (unsigned char c : v)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

void supprimer_sauf_dossier(const fs::path& chemin) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is itself removed and its target
  // left alone. Errors are dropped: a name that does not exist is no failure.
  if (!fs::is_directory(fs::symlink_status(chemin, ec))) fs::remove(chemin, ec);
}

}  // namespace

fs::path chemin_fiche(const fs::path& temporaire) {
  fs::path fiche = temporaire;
  fiche += ".reprise";
  return fiche;
}

std::string identite_signature(const SignatureMinisign& s) {
  return hexa(s.algorithme.data(), s.algorithme.size()) + hexa(s.id.data(), s.id.size()) +
         hexa(s.signature.data(), s.signature.size());
}

std::expected<void, std::string> ecrire_fiche(const fs::path& temporaire, const FicheReprise& fiche) {
  try {
    nlohmann::json j = {{"signature", fiche.signature}};
    if (fiche.validateur) j["validateur"] = *fiche.validateur;
    if (fiche.total) j["total"] = *fiche.total;
    return ecrire_fichier_atomique(chemin_fiche(temporaire), j.dump(), true);
  } catch (const std::exception& e) {
    return echec<Erreur::systeme>(e.what());
  }
}

std::optional<FicheReprise> lire_fiche(const fs::path& temporaire) {
  const fs::path chemin = chemin_fiche(temporaire);
  std::error_code ec;
  // A symbolic link at the record's name counts as no record, since its own status is looked at
  // and not its target's.
  if (!fs::is_regular_file(fs::symlink_status(chemin, ec))) return std::nullopt;
  const auto taille = fs::file_size(chemin, ec);
  // The size is checked before the file is read, so an oversized one is never loaded into memory.
  if (ec || taille > taille_max_fiche) return std::nullopt;
  auto texte = lire_fichier(chemin);
  if (!texte) return std::nullopt;
  // With exceptions turned off, malformed JSON gives a discarded value, which is_object() below
  // refuses.
  auto j = nlohmann::json::parse(*texte, nullptr, false);
  if (!j.is_object() || !j.contains("signature") || !j["signature"].is_string()) return std::nullopt;
  FicheReprise fiche{j["signature"].get<std::string>(), std::nullopt, std::nullopt};
  if (j.contains("validateur")) {
    // Checked again although validateur() filtered it before: the file may have changed on disk,
    // and this text goes into a request header. A bad value voids the whole record, not just this
    // field.
    if (!j["validateur"].is_string() || !valeur_entete_sure(j["validateur"].get<std::string>())) return std::nullopt;
    fiche.validateur = j["validateur"].get<std::string>();
  }
  if (j.contains("total")) {
    if (!j["total"].is_number_unsigned()) return std::nullopt;
    fiche.total = j["total"].get<std::uint64_t>();
  }
  return fiche;
}

std::optional<std::string> validateur(const ReponseHttp& reponse) {
  // If-Range compares strongly: a weak ETag can never match, a date can.
  if (auto etag = reponse.entete("etag");
      etag && etag->starts_with('"') && etag->size() >= 2 && etag->ends_with('"') && valeur_entete_sure(*etag))
    return etag;
  if (auto date = reponse.entete("last-modified"); date && valeur_entete_sure(*date)) return date;
  return std::nullopt;
}

std::optional<PlageRecue> lire_plage(std::string_view valeur) {
  constexpr std::string_view unite = "bytes ";
  if (valeur.size() < unite.size() || !texte::egal_sans_casse_ascii(valeur.substr(0, unite.size()), unite))
    return std::nullopt;
  valeur.remove_prefix(unite.size());
  const auto tiret = valeur.find('-');
  const auto barre = valeur.find('/');
  if (tiret == std::string_view::npos || barre == std::string_view::npos || barre < tiret) return std::nullopt;
  auto debut = texte::longueur_decimale(valeur.substr(0, tiret));
  auto fin = texte::longueur_decimale(valeur.substr(tiret + 1, barre - tiret - 1));
  auto total = texte::longueur_decimale(valeur.substr(barre + 1));
  // "bytes 100-199/200" gives 100, 199 and 200; "bytes 100-200/200" is refused because the last
  // byte must lie below the total. That bound also means fin + 1 cannot overflow.
  if (!debut || !fin || !total || *debut > *fin || *fin >= *total) return std::nullopt;
  return PlageRecue{*debut, *fin, *total};
}

void oublier_partiel(const fs::path& temporaire) {
  const fs::path fiche = chemin_fiche(temporaire);
  supprimer_sauf_dossier(fiche);
  supprimer_sauf_dossier(temporaire);
  // A record's write stopped halfway leaves its own temporary file ("<record>.tmp-…").
  const std::string prefixe = texte_chemin(fiche.filename()) + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(temporaire.parent_path(), ec), fin; !ec && it != fin; it.increment(ec))
    if (texte_chemin(it->path().filename()).starts_with(prefixe)) supprimer_sauf_dossier(it->path());
}

std::optional<Partiel> partiel_a_reprendre(const fs::path& temporaire, std::string_view identite) {
  std::optional<Partiel> partiel;
  std::error_code ec;
  auto fiche = lire_fiche(temporaire);
  if (fiche && fiche->signature == identite && fs::is_regular_file(fs::symlink_status(temporaire, ec))) {
    std::error_code ec_taille, ec_date;
    const auto taille = fs::file_size(temporaire, ec_taille);
    const auto ecrit = fs::last_write_time(temporaire, ec_date);
    const bool recent = !ec_date && fs::file_time_type::clock::now() - ecrit <= age_max_partiel;
    // A part already as long as the total has no byte left to ask for: with a total of 1000, 999
    // bytes can be continued and 1000 cannot. Without a recorded total, any size above zero will
    // do.
    if (!ec_taille && recent && taille > 0 && (!fiche->total || taille < *fiche->total))
      partiel = Partiel{static_cast<std::uint64_t>(taille), std::move(*fiche)};
  }
  // Every refusal above ends here, a missing record included, so a part without a readable record
  // is not kept.
  if (!partiel) oublier_partiel(temporaire);
  return partiel;
}

}  // namespace vxg::telechargement

/*
 * Builds the surroundings of the installation tests: a platform confined to temporary folders, an
 * HTTPS server with scripted answers and a client already signed in. A test first publishes an
 * archive, which serves it with its signature and makes the matching API call answer with its
 * address. The command under test then follows that path, and the test reads back the requests
 * received, the events and the folders. Events and opened folders are recorded under a mutex and
 * handed out as copies, so a test can read them while others are being added.
 */
#include "banc.hpp"

#include "etat/dossiers.hpp"
#include "http/client_http.hpp"
#include "zip_ecrit.hpp"

namespace fs = std::filesystem;

namespace vxg::essai {

PlateformeEssai::PlateformeEssai(fs::path donnees, fs::path profil)
    : donnees_(std::move(donnees)), profil_(std::move(profil)), systeme_(plateforme_systeme()) {}

std::expected<fs::path, std::string> PlateformeEssai::dossier_applications_locales() const {
  if (erreur_donnees) return std::unexpected(*erreur_donnees);
  return donnees_;
}

std::expected<void, std::string> PlateformeEssai::ouvrir_adresse(const std::string&) {
  return std::unexpected(std::string("pas de navigateur ici"));
}

std::expected<void, std::string> PlateformeEssai::ouvrir_dossier(const fs::path& dossier) {
  std::lock_guard garde(mutex_);
  // Recorded before the error is returned, so a test that sets erreur_ouverture still sees which
  // folder was asked for.
  ouverts_.push_back(dossier);
  if (erreur_ouverture) return std::unexpected(*erreur_ouverture);
  return {};
}

std::expected<std::unique_ptr<Processus>, std::string> PlateformeEssai::demarrer(const fs::path& programme, const fs::path& dossier) {
  return systeme_->demarrer(programme, dossier);
}

std::vector<fs::path> PlateformeEssai::dossiers_ouverts() const {
  std::lock_guard garde(mutex_);
  return ouverts_;
}

// Members are built in the header's order: tmp, serveur and signataire must stay declared before
// plateforme and app, whose initialisers read them.
Banc::Banc()
    : plateforme(tmp / "local", tmp / "profil"),
      app{plateforme, config_essai(serveur.origine(), signataire.cle_publique()),
          [this](const std::string& nom, const std::string& json) {
            std::lock_guard garde(mutex_);
            evenements_.emplace_back(nom, json);
          }} {
  auto client = creer_client_http(app.config);
  if (!client) throw std::runtime_error(client.error());
  partage.client = *client;
  (void)etat.session.avec([](auto& s) { s = std::string(64, 'a'); });
}

Banc::~Banc() = default;

void Banc::publier(const std::string& chemin, const std::string& archive) {
  // "/telechargements/pack-x.zip" gives "pack-x.zip"; without a slash, npos + 1 is 0 and the whole
  // path is kept.
  const std::string nom = chemin.substr(chemin.rfind('/') + 1);
  Reponse r;
  r.corps = archive;
  r.entetes = {{"Content-Disposition", "attachment; filename=\"" + nom + "\""}};
  serveur.servir(chemin, r);
  Reponse sig;
  // The signature covers these exact bytes and names the same file as the header above.
  sig.corps = signataire.signer(archive, "timestamp:1\tfile:" + nom + "\thashed");
  serveur.servir(chemin + ".sig", sig);
}

void Banc::publier_jeu(const std::string& slug, const std::string& archive) {
  publier("/telechargements/" + slug + ".zip", archive);
  repondre("game-url.php", 200, "{\"ok\":true,\"url\":\"" + serveur.origine() + "/telechargements/" + slug + ".zip\"}");
}

void Banc::publier_pack(const std::string& slug, const std::string& archive) {
  publier("/telechargements/pack-" + slug + ".zip", archive);
  repondre("games/pack.php", 200,
           "{\"ok\":true,\"url\":\"" + serveur.origine() + "/telechargements/pack-" + slug + ".zip\"}");
}

void Banc::repondre(const std::string& chemin_api, int status, const std::string& json) {
  serveur.servir_post("/api/" + chemin_api, status, json);
}

std::vector<std::string> Banc::corps_recus(const std::string& chemin_api) const {
  return serveur.corps_recus("/api/" + chemin_api);
}

fs::path Banc::dossier_jeux() const { return tmp / "local" / "com.vexora.games" / "jeux"; }
fs::path Banc::dossier_packs() const { return tmp / "profil" / "Documents" / "Vexora Games - Packs"; }

std::vector<std::pair<std::string, std::string>> Banc::evenements() const {
  std::lock_guard garde(mutex_);
  return evenements_;
}

std::string archive_jeu(const std::string& nom_exe, const std::string& sous_dossier, const std::string& script) {
  std::vector<EntreeZip> entrees;
  std::string prefixe = sous_dossier.empty() ? "" : sous_dossier + "/";
  if (!prefixe.empty()) entrees.push_back(dossier(prefixe));
  // A decoy placed before the game: it is executable too, but must not be taken for the game's
  // program.
  entrees.push_back(fichier(prefixe + "UnityPlayer.exe", "bibliothèque", 0100755));
  entrees.push_back(fichier(prefixe + nom_exe, script, 0100755));
  entrees.push_back(fichier(prefixe + "jeu.json", "{}"));
  return zip(entrees);
}

}  // namespace vxg::essai

// A download cut while its body came continues with the rest at the next attempt, over real TLS
// against an in-process server, signatures by the real minisign.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "outils_essai.hpp"
#include "serveur_tls.hpp"
#include "http/client_http.hpp"
#include "telechargement/extraction.hpp"
#include "telechargement/reprise.hpp"
#include "telechargement/telechargement.hpp"
#include "zip_ecrit.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;

namespace {

const std::string nom_archive = "vexora-kestrad.zip";
const std::string texte_coupe = "Téléchargement interrompu, réessaie : ";
const std::string texte_faux =
    "Fichier refusé : sa signature ne correspond pas (fichier modifié ou corrompu). Rien n'a été installé.";

struct Version {
  std::string archive;
  std::string signature;
};

class Reprise : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    signataire_ = new Signataire();
    serveur_ = new ServeurTls();
    for (unsigned v : {1u, 2u}) {
      const std::string archive = zip({fichier("Jeu/donnees.bin", octets_varies(600 * 1024, v)),
                                       fichier("Jeu/version.txt", std::to_string(v))});
      versions_[v - 1] = {archive, signataire_->signer(archive, "file:" + nom_archive)};
    }
  }
  static void TearDownTestSuite() {
    delete serveur_;
    delete signataire_;
  }

  void SetUp() override {
    config_ = config_essai(serveur_->origine(), signataire_->cle_publique());
    auto client = creer_client_http(config_);
    ASSERT_TRUE(client.has_value()) << client.error();
    client_ = *client;
    prefixe_ = "/r" + std::to_string(++numero_) + "/";
    fs::create_directories(destination());
    ecrire(destination() / "ancien.txt", "ancien");
  }

  static const Version& v1() { return versions_[0]; }
  static const Version& v2() { return versions_[1]; }
  std::string chemin(const std::string& nom = nom_archive) const { return prefixe_ + nom; }
  std::string adresse(const std::string& nom = nom_archive) const { return serveur_->origine() + chemin(nom); }
  // The archive under `nom` (its signature beside it, at the address the routine derives).
  void publier(const Version& v, Reponse r, const std::string& nom = nom_archive) const {
    r.corps = v.archive;
    serveur_->servir(chemin(nom), r);
    const std::string sig = nom.find('?') == std::string::npos ? nom + ".sig" : nom + "&sig=1";
    serveur_->servir(chemin(sig), Reponse{.corps = v.signature});
  }
  static Reponse avec_plages(std::string etag = "\"v1\"") { return Reponse{.plages = true, .etag = std::move(etag)}; }

  std::expected<void, std::string> installer(const std::string& url) {
    progres_.clear();
    return installer_archive(*client_, config_, url, staging(), destination(),
                             [this](std::uint64_t r, std::optional<std::uint64_t> t) { progres_.emplace_back(r, t); });
  }

  // A first download of v1 cut after 40 % of its body: what arrived stays, with its record.
  std::size_t couper(const std::string& nom = nom_archive) {
    const std::size_t coupe = v1().archive.size() * 4 / 10;
    Reponse r = avec_plages();
    r.coupe_apres = coupe;
    publier(v1(), r, nom);
    auto premier = installer(adresse(nom));
    EXPECT_FALSE(premier.has_value());
    EXPECT_TRUE(erreur(premier).starts_with(texte_coupe)) << erreur(premier);
    EXPECT_EQ(lire(temporaire()), v1().archive.substr(0, coupe)) << "the bytes received are kept as they came";
    EXPECT_TRUE(fs::is_regular_file(telechargement::chemin_fiche(temporaire())));
    EXPECT_EQ(contenu(destination()), "ancien.txt\n");
    return coupe;
  }

  void verifier_installe(const Version& v) const {
    EXPECT_EQ(lire(destination() / "Jeu" / "version.txt"), v.archive == v1().archive ? "1" : "2");
    EXPECT_FALSE(fs::exists(destination() / "ancien.txt"));
    EXPECT_EQ(contenu(staging()), "") << "neither the part nor its record remains";
  }

  fs::path staging() const { return tmp_ / "donnees" / "_telechargements"; }
  fs::path destination() const { return tmp_ / "donnees" / "jeux" / "vexora-kestrad"; }
  fs::path temporaire() const { return staging() / "vexora-kestrad.zip.part"; }

  static inline Signataire* signataire_ = nullptr;
  static inline ServeurTls* serveur_ = nullptr;
  static inline Version versions_[2];
  static inline int numero_ = 0;

  DossierTemporaire tmp_;
  Config config_;
  std::shared_ptr<ClientHttp> client_;
  std::string prefixe_;
  std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> progres_;
};

TEST_F(Reprise, CoupeA40PourCentPuisSeuleLaSuiteEstDemandee) {
  const std::size_t coupe = couper();
  const std::size_t total = v1().archive.size();
  const std::size_t avant = serveur_->octets_envoyes(chemin());
  EXPECT_EQ(avant, coupe);

  publier(v1(), avec_plages());
  auto r = installer(adresse());
  ASSERT_TRUE(r.has_value()) << r.error();
  verifier_installe(v1());
  EXPECT_EQ(serveur_->derniere_plage(chemin()).range, "bytes=" + std::to_string(coupe) + "-");
  EXPECT_EQ(serveur_->derniere_plage(chemin()).si_plage, "\"v1\"") << "the rest only if the file is still the same";
  EXPECT_EQ(serveur_->octets_envoyes(chemin()) - avant, total - coupe) << "only the rest travels";
  // The bar starts from the kept size and ends on the whole file.
  ASSERT_GE(progres_.size(), 2u);
  EXPECT_EQ(progres_.front(), std::make_pair(std::uint64_t(coupe), std::optional<std::uint64_t>(total)));
  EXPECT_EQ(progres_.back(), std::make_pair(std::uint64_t(total), std::optional<std::uint64_t>(total)));
}

// After a cut, what the next download finds decides whether it continues or starts over; either
// way the right version ends up installed and nothing is left in the staging folder.
TEST_F(Reprise, ContinueOuRepartDeZero) {
  struct Cas {
    std::string nom;
    std::function<void()> preparer;  // after the cut: what the server and the disk hold now
    std::string adresse_suivante = nom_archive;
    bool reprend = false;            // the rest alone travels
    bool plage_demandee = true;      // the last request asked a range (answered whole unless `reprend`)
    const Version* installee = &versions_[0];
  };
  const Cas cas[] = {
      {"même fichier, plages servies", [&] { publier(v1(), avec_plages()); }, nom_archive, true},
      {"même fichier à une autre adresse (un autre jeton)",
       [&] { publier(v1(), avec_plages(), "vexora-kestrad.zip?jeton=b"); }, "vexora-kestrad.zip?jeton=b", true},
      {"serveur qui répond le fichier entier", [&] { publier(v1(), Reponse{}); }},
      {"fichier changé sur le serveur (autre validateur)", [&] { publier(v1(), avec_plages("\"v1-bis\"")); }},
      {"autre version du jeu", [&] { publier(v2(), avec_plages("\"v2\"")); }, nom_archive, false, false, &versions_[1]},
      {"partiel de plus de 7 jours", [&] {
         publier(v1(), avec_plages());
         fs::last_write_time(temporaire(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));
       }, nom_archive, false, false},
      {"partiel sans fiche", [&] {
         publier(v1(), avec_plages());
         fs::remove(telechargement::chemin_fiche(temporaire()));
       }, nom_archive, false, false},
      {"fiche illisible", [&] {
         publier(v1(), avec_plages());
         ecrire(telechargement::chemin_fiche(temporaire()), "{\"signature\":");
       }, nom_archive, false, false},
      {"plage servie d'ailleurs que demandé, puis une demande depuis zéro", [&] {
         Reponse r = avec_plages();
         r.plage_depuis = 1000;
         publier(v1(), r);
       }, nom_archive, false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::size_t coupe = couper(c.adresse_suivante == nom_archive ? nom_archive : "vexora-kestrad.zip?jeton=a");
    c.preparer();
    const std::size_t avant = serveur_->octets_envoyes(chemin(c.adresse_suivante));
    auto r = installer(adresse(c.adresse_suivante));
    ASSERT_TRUE(r.has_value()) << r.error();
    verifier_installe(*c.installee);
    const std::size_t envoyes = serveur_->octets_envoyes(chemin(c.adresse_suivante)) - avant;
    const auto plage = serveur_->derniere_plage(chemin(c.adresse_suivante));
    EXPECT_EQ(plage.range, c.plage_demandee ? "bytes=" + std::to_string(coupe) + "-" : "");
    if (c.reprend) {
      EXPECT_EQ(envoyes, c.installee->archive.size() - coupe);
      EXPECT_EQ(progres_.front().first, coupe);
    } else {
      // (A refused range may have put a few bytes on the wire before the client let go.)
      EXPECT_GE(envoyes, c.installee->archive.size());
      EXPECT_LE(envoyes, c.installee->archive.size() + (c.plage_demandee ? 0 : c.installee->archive.size()));
    }
    // The next case starts from a clean state under paths of its own.
    fs::remove_all(destination());
    fs::create_directories(destination());
    ecrire(destination() / "ancien.txt", "ancien");
    prefixe_ = "/r" + std::to_string(++numero_) + "/";
  }
}

TEST_F(Reprise, PartieGardeeModifieeRefuseeSupprimeeEtRienNEstInstalle) {
  const std::size_t coupe = couper();
  std::string garde = lire(temporaire());
  ASSERT_EQ(garde.size(), coupe);
  garde[coupe / 2] ^= 0x01;
  ecrire(temporaire(), garde);
  publier(v1(), avec_plages());
  EXPECT_EQ(erreur(installer(adresse())), texte_faux);
  EXPECT_EQ(serveur_->derniere_plage(chemin()).range, "bytes=" + std::to_string(coupe) + "-");
  EXPECT_EQ(contenu(destination()), "ancien.txt\n") << "nothing installed";
  EXPECT_FALSE(fs::exists(fs::path(destination()) += ".nouveau"));
  EXPECT_EQ(contenu(staging()), "") << "the bad part and its record are gone";

  // The attempt after that starts from zero and succeeds.
  auto r = installer(adresse());
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(serveur_->derniere_plage(chemin()).range, "");
  verifier_installe(v1());
}

TEST_F(Reprise, ServeurEnPanneAvantLaSuiteLaisseLaPartieIntacte) {
  const std::size_t coupe = couper();
  serveur_->servir(chemin(), Reponse{.status = 503, .corps = "panne"});
  EXPECT_EQ(erreur(installer(adresse())), "Fichier indisponible sur le serveur (erreur 503). Réessaie dans quelques minutes.");
  EXPECT_EQ(lire(temporaire()), v1().archive.substr(0, coupe));
  EXPECT_TRUE(fs::is_regular_file(telechargement::chemin_fiche(temporaire())));

  // Cut again further on: the part grows, and the third attempt still only fetches the rest.
  Reponse r = avec_plages();
  r.coupe_apres = 100 * 1024;
  publier(v1(), r);
  EXPECT_TRUE(erreur(installer(adresse())).starts_with(texte_coupe));
  EXPECT_EQ(lire(temporaire()), v1().archive.substr(0, coupe + 100 * 1024));
  publier(v1(), avec_plages());
  const std::size_t avant = serveur_->octets_envoyes(chemin());
  auto fin = installer(adresse());
  ASSERT_TRUE(fin.has_value()) << fin.error();
  EXPECT_EQ(serveur_->octets_envoyes(chemin()) - avant, v1().archive.size() - coupe - 100 * 1024);
  verifier_installe(v1());
}

#ifndef _WIN32  // symbolic links as a plain user makes them
TEST_F(Reprise, LienPoseALaPlaceDeLaPartieNEstNiLuNiProlonge) {
  const std::size_t coupe = couper();
  const fs::path ailleurs = tmp_ / "ailleurs.bin";
  ecrire(ailleurs, v1().archive.substr(0, coupe));
  fs::remove(temporaire());
  fs::create_symlink(ailleurs, temporaire());
  publier(v1(), avec_plages());
  auto r = installer(adresse());
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(serveur_->derniere_plage(chemin()).range, "") << "a link is no kept part";
  EXPECT_EQ(lire(ailleurs), v1().archive.substr(0, coupe)) << "the file the link leads to is untouched";
  verifier_installe(v1());
}
#endif

TEST(FicheReprise, PlagesRecues) {
  struct Cas {
    const char* valeur;
    std::optional<std::uint64_t> debut, fin, total;
  };
  const Cas cas[] = {
      {"bytes 400-999/1000", 400, 999, 1000},
      {"BYTES 0-0/1", 0, 0, 1},
      {"bytes 400-999/*", {}, {}, {}},
      {"bytes */1000", {}, {}, {}},
      {"bytes 500-400/1000", {}, {}, {}},
      {"bytes 0-1000/1000", {}, {}, {}},
      {"bytes -1-5/10", {}, {}, {}},
      {"octets 0-9/10", {}, {}, {}},
      {"bytes 0-9/18446744073709551616", {}, {}, {}},
  };
  for (const auto& c : cas) {
    auto p = telechargement::lire_plage(c.valeur);
    ASSERT_EQ(p.has_value(), c.debut.has_value()) << c.valeur;
    if (p) {
      EXPECT_EQ(std::make_tuple(p->debut, p->fin, p->total), std::make_tuple(*c.debut, *c.fin, *c.total)) << c.valeur;
    }
  }
}

TEST(FicheReprise, ValidateurRetenu) {
  struct Cas {
    const char* nom;
    std::vector<std::pair<std::string, std::string>> entetes;
    std::optional<std::string> attendu;
  };
  const std::string date = "Tue, 15 Dec 2026 10:00:00 GMT";
  const Cas cas[] = {
      {"ETag fort", {{"etag", "\"a1\""}, {"last-modified", date}}, "\"a1\""},
      {"ETag faible : la date", {{"etag", "W/\"a1\""}, {"last-modified", date}}, date},
      {"date seule", {{"last-modified", date}}, date},
      {"ni l'un ni l'autre", {}, std::nullopt},
      {"ETag qui ajouterait une ligne", {{"etag", "\"a\r\nX-Autre: 1\""}}, std::nullopt},
  };
  for (const auto& c : cas) {
    ReponseHttp r;
    r.entetes = c.entetes;
    EXPECT_EQ(telechargement::validateur(r), c.attendu) << c.nom;
  }
}

TEST(FicheReprise, RelueCommeEcriteEtRefuseeSiEtrangere) {
  DossierTemporaire tmp;
  const fs::path partie = tmp / "jeu.zip.part";
  ASSERT_TRUE(telechargement::ecrire_fiche(partie, {"edcafe", "\"v1\"", 1234}).has_value());
  auto fiche = telechargement::lire_fiche(partie);
  ASSERT_TRUE(fiche.has_value());
  EXPECT_EQ(fiche->signature, "edcafe");
  EXPECT_EQ(fiche->validateur, "\"v1\"");
  EXPECT_EQ(fiche->total, 1234u);
  // A record's write stopped halfway leaves a temporary file beside it: forgetting the part takes it too.
  ecrire(tmp / "jeu.zip.part.reprise.tmp-123-0", "{\"sig");
  ecrire(tmp / "autre.zip.part.reprise.tmp-123-0", "{\"sig");
  telechargement::oublier_partiel(partie);
  EXPECT_EQ(contenu(tmp.chemin()), "autre.zip.part.reprise.tmp-123-0\n");
  for (const std::string& etrangere : std::vector<std::string>{"[]", "{\"signature\":1}", "{\"signature\":\"e\",\"total\":-1}",
                                      "{\"signature\":\"e\",\"validateur\":\"a\\r\\nX: 1\"}",
                                      "{\"signature\":\"e\"," + std::string(20000, ' ') + "}"}) {
    ecrire(telechargement::chemin_fiche(partie), etrangere);
    EXPECT_FALSE(telechargement::lire_fiche(partie).has_value()) << etrangere.substr(0, 60);
  }
}

}  // namespace

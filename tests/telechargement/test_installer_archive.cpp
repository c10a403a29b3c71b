// The whole routine over real TLS against an in-process server, signatures by the real minisign.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

constexpr std::uint64_t mio = 1048576;

const std::string commentaire_kestrad = "timestamp:1700000000\tfile:vexora-kestrad.zip\thashed";

class InstallerArchive : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    signataire_ = new Signataire();
    autre_ = new Signataire();
    serveur_ = new ServeurTls();
    jeu_ = new std::string(zip({dossier("Jeu/"), fichier("Jeu/VEXORA KESTRAD.exe", octets_varies(3000), 0100755),
                                fichier("Jeu/jeu.json", "{\"court\":\"kestrad\"}")}));
    signature_jeu_ = new std::string(signataire_->signer(*jeu_, commentaire_kestrad));
  }
  static void TearDownTestSuite() {
    delete serveur_;
    delete signataire_;
    delete autre_;
    delete jeu_;
    delete signature_jeu_;
  }

  void SetUp() override {
    config_ = config_essai(serveur_->origine(), signataire_->cle_publique());
    auto client = creer_client_http(config_);
    ASSERT_TRUE(client.has_value()) << client.error();
    client_ = *client;
    // Every test serves under its own paths, so that request counts are its own.
    prefixe_ = "/t" + std::to_string(++numero_) + "/";
  }

  std::string chemin(const std::string& nom) const { return prefixe_ + nom; }
  std::string adresse(const std::string& nom) const { return serveur_->origine() + chemin(nom); }
  // Serves an archive and its signature under `nom` with the usual headers.
  void publier(const std::string& nom, const std::string& archive, const std::string& signature) const {
    Reponse r;
    r.corps = archive;
    r.entetes = {{"Content-Disposition", "attachment; filename=\"" + nom + "\""}};
    serveur_->servir(chemin(nom), r);
    serveur_->servir(chemin(nom + ".sig"), Reponse{.corps = signature});
  }
  void publier_jeu() const { publier("vexora-kestrad.zip", *jeu_, *signature_jeu_); }

  std::expected<void, std::string> installer(const std::string& url, const fs::path& destination) {
    return installer_archive(*client_, config_, url, staging(), destination, [this](std::uint64_t r, std::optional<std::uint64_t> t) {
      std::lock_guard garde(mutex_);
      progres_.emplace_back(r, t);
    });
  }
  std::expected<void, std::string> installer(const std::string& url) { return installer(url, destination()); }

  fs::path staging() const { return tmp_ / "donnees" / "_telechargements"; }
  fs::path destination() const { return tmp_ / "donnees" / "jeux" / "vexora-kestrad"; }
  fs::path temporaire() const { return staging() / "vexora-kestrad.zip.part"; }
  void installer_ancien() const {
    fs::create_directories(destination());
    ecrire(destination() / "ancien.txt", "ancien");
  }

  static inline Signataire* signataire_ = nullptr;
  static inline Signataire* autre_ = nullptr;
  static inline ServeurTls* serveur_ = nullptr;
  static inline std::string* jeu_ = nullptr;
  static inline std::string* signature_jeu_ = nullptr;
  static inline int numero_ = 0;

  DossierTemporaire tmp_;
  Config config_;
  std::shared_ptr<ClientHttp> client_;
  std::string prefixe_;
  std::mutex mutex_;
  std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> progres_;
};

TEST_F(InstallerArchive, InstalleEtSupprimeLeFichierTemporaire) {
  publier_jeu();
  installer_ancien();
  auto r = installer(adresse("vexora-kestrad.zip"));
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(contenu(destination()), "Jeu\nJeu/VEXORA KESTRAD.exe\nJeu/jeu.json\n");
  EXPECT_EQ(contenu(staging()), "");
  EXPECT_TRUE(fs::is_directory(staging())) << "the staging folder stays";
  // A download this small is over within 100 ms: one report, the final one.
  ASSERT_EQ(progres_.size(), 1u);
  EXPECT_EQ(progres_.back().first, jeu_->size());
  EXPECT_EQ(progres_.back().second, jeu_->size());
}

TEST_F(InstallerArchive, SignatureEnBase64EtFichierTemporairePerime) {
  publier("vexora-kestrad.zip", *jeu_, base64(*signature_jeu_));
  fs::create_directories(staging());
  ecrire(temporaire(), octets_varies(2 * mio, 7));
  auto r = installer(adresse("vexora-kestrad.zip"));
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_TRUE(fs::exists(destination() / "Jeu" / "jeu.json"));
  EXPECT_FALSE(fs::exists(temporaire()));
}

#ifndef _WIN32  // symbolic links as a plain user makes them
TEST_F(InstallerArchive, LienPoseAuNomDuTemporaireNeDecidePasOuVontLesOctets) {
  publier_jeu();
  fs::create_directories(staging());
  const fs::path cible = tmp_ / "ailleurs.txt";
  ecrire(cible, "a garder");
  fs::create_symlink(cible, temporaire());
  auto r = installer(adresse("vexora-kestrad.zip"));
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(lire(cible), "a garder");
  EXPECT_TRUE(fs::exists(destination() / "Jeu" / "jeu.json"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(temporaire())));
}
#endif

TEST_F(InstallerArchive, SansTailleAnnonceeTotalNulEtPasDeControleDeTaille) {
  serveur_->servir(chemin("vexora-kestrad.zip"), Reponse{.corps = *jeu_, .sans_longueur = true});
  serveur_->servir(chemin("vexora-kestrad.zip.sig"), Reponse{.corps = *signature_jeu_});
  auto r = installer(adresse("vexora-kestrad.zip"));
  ASSERT_TRUE(r.has_value()) << r.error();
  ASSERT_FALSE(progres_.empty());
  for (const auto& [recu, total] : progres_) EXPECT_EQ(total, std::nullopt);
  EXPECT_EQ(progres_.back().first, jeu_->size());
}

TEST_F(InstallerArchive, ProgresAuPlusToutesLes100ms) {
  const std::string gros = zip({fichier("gros.bin", octets_varies(3 * mio, 3))});
  publier("vexora-kestrad.zip", gros, signataire_->signer(gros, "file:vexora-kestrad.zip"));
  serveur_->servir(chemin("vexora-kestrad.zip"),
                   Reponse{.corps = gros, .morceau = 64 * 1024, .pause_ms = 15});  // about 750 ms in all
  auto debut = std::chrono::steady_clock::now();
  auto r = installer(adresse("vexora-kestrad.zip"));
  auto duree = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut);
  ASSERT_TRUE(r.has_value()) << r.error();
  ASSERT_GE(progres_.size(), 2u);
  // Reports 100 ms apart fit in the time the download took, plus the final one, however slow the
  // machine; one report per piece (about 48, 15 ms apart) would not.
  EXPECT_LE(progres_.size(), static_cast<std::size_t>(duree.count() / intervalle_progres_ms + 1));
  for (std::size_t i = 1; i < progres_.size(); ++i) EXPECT_GE(progres_[i].first, progres_[i - 1].first);
  EXPECT_EQ(progres_.back(), std::make_pair(std::uint64_t(gros.size()), std::optional<std::uint64_t>(gros.size())));
}

#ifndef _WIN32
// Files of this process may not grow past `octets` (the signal that would end it is ignored, so
// writes fail with EFBIG): a full disk without a device behind a link at the temporary file's name,
// which the download now refuses to follow.
void limiter_fichiers(rlim_t octets) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
  limite.rlim_cur = octets;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
}
void liberer_fichiers() {
  rlimit limite{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
  limite.rlim_cur = limite.rlim_max;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
}
#endif

// Every failure of the routine with its exact text and what it leaves on disk.
TEST_F(InstallerArchive, TableDesEchecs) {
  const std::string texte_invalide = "Signature du fichier invalide : installation bloquée par sécurité.";
  const std::string texte_faux =
      "Fichier refusé : sa signature ne correspond pas (fichier modifié ou corrompu). Rien n'a été installé.";
  const std::string grand = octets_varies(2 * mio, 5);
  std::string modifie = *jeu_;
  modifie[modifie.size() / 3] ^= 0x20;
  const std::string hostile = zip({fichier("../evade.txt", "x")});
  const std::string petit = zip({fichier("a.txt", "a")});

  // A port that was open a moment ago and is closed now: nothing answers there.
  std::uint16_t port_ferme;
  {
    ServeurTls ephemere;
    port_ferme = ephemere.port();
  }
  const std::string ailleurs = "https://127.0.0.1:" + std::to_string(port_ferme);

  struct Cas {
    std::string nom;
    std::function<void()> preparer;
    std::function<std::string()> url;
    std::string texte;       // exact, or the beginning when `prefixe`
    bool prefixe = false;
    bool staging_cree = false;  // the failure comes after the staging folder was made
    std::optional<std::string> garde{};  // a body cut short: exactly these bytes stay, to be continued
  };
  const std::string kestrad = "vexora-kestrad.zip";
  const Cas cas[] = {
      {"adresse hors de l'origine", [&] { publier_jeu(); }, [&] { return "https://127.0.0.1:1/" + kestrad; },
       "Téléchargement refusé : seule une adresse " + serveur_->origine() + "/ est autorisée."},
      {"clé illisible", [&] { publier_jeu(); config_.cle_publique = "####"; }, [&] { return adresse(kestrad); },
       "Clé de vérification illisible"},
      {"signature sans réponse", [&] { config_.origine_service = ailleurs; }, [&] { return ailleurs + "/" + kestrad; },
       "Serveur Vexora injoignable : ", true},
      {"signature 404", [&] { serveur_->servir(chemin(kestrad), Reponse{.corps = *jeu_}); }, [&] { return adresse(kestrad); },
       "Signature du fichier introuvable sur le serveur (erreur 404) : installation bloquée par sécurité."},
      {"signature coupée", [&] {
         publier_jeu();
         serveur_->servir(chemin(kestrad + ".sig"), Reponse{.corps = *signature_jeu_, .coupe_apres = 40});
       },
       [&] { return adresse(kestrad); }, "Signature illisible : ", true},
      {"signature de 8193 octets", [&] {
         publier("vexora-kestrad.zip", *jeu_, *signature_jeu_ + std::string(8193 - signature_jeu_->size(), '\n'));
       },
       [&] { return adresse(kestrad); }, texte_invalide},
      {"signature de 8192 octets acceptée, puis archive 500", [&] {
         publier("vexora-kestrad.zip", *jeu_, *signature_jeu_ + std::string(8192 - signature_jeu_->size(), '\n'));
         serveur_->servir(chemin(kestrad), Reponse{.status = 500, .corps = "panne"});
       },
       [&] { return adresse(kestrad); }, "Fichier indisponible sur le serveur (erreur 500). Réessaie dans quelques minutes."},
      {"pas une signature", [&] { publier("vexora-kestrad.zip", *jeu_, "<html>404</html>"); }, [&] { return adresse(kestrad); },
       texte_invalide},
      {"archive sans réponse", [&] {
         publier_jeu();
         serveur_->servir(chemin(kestrad), Reponse{.redirection = ailleurs + "/" + kestrad});
       },
       [&] { return adresse(kestrad); }, "Serveur Vexora injoignable : ", true},
      {"nom servi différent du nom signé", [&] {
         publier("autre.zip", *jeu_, *signature_jeu_);
       },
       [&] { return adresse("autre.zip"); }, "Fichier refusé : le serveur a envoyé « vexora-kestrad.zip » au lieu de « autre.zip »."},
      {"staging impossible à créer", [&] {
         publier_jeu();
         fs::create_directories(staging().parent_path());
         ecrire(staging(), "un fichier à la place du dossier");
       },
       [&] { return adresse(kestrad); }, "Not a directory"},
      {"fichier temporaire impossible à créer", [&] {
         publier_jeu();
         fs::create_directories(temporaire());
       },
#ifdef _WIN32  // Windows refuses to open a folder as a file with "access denied"
       [&] { return adresse(kestrad); }, "Écriture impossible : Permission denied", false, true},
#else
       [&] { return adresse(kestrad); }, "Écriture impossible : Is a directory", false, true},
#endif
#ifndef _WIN32  // a disk that takes a few bytes only: this process's file-size limit
      {"écriture impossible", [&] {
         publier("vexora-kestrad.zip", grand, signataire_->signer(grand, "file:vexora-kestrad.zip"));
         limiter_fichiers(16);
       },
       [&] { return adresse(kestrad); }, "Écriture impossible : File too large", false, true},
      {"vidage impossible", [&] {
         publier("vexora-kestrad.zip", petit, signataire_->signer(petit, "file:vexora-kestrad.zip"));
         limiter_fichiers(16);
       },
       [&] { return adresse(kestrad); }, "File too large", false, true},
#endif
      {"clé d'un autre signataire", [&] { publier("vexora-kestrad.zip", *jeu_, autre_->signer(*jeu_, "file:vexora-kestrad.zip")); },
       [&] { return adresse(kestrad); }, texte_invalide, false, true},
      {"signature de l'ancien type", [&] {
         publier("vexora-kestrad.zip", *jeu_, signataire_->signer(*jeu_, "file:vexora-kestrad.zip", "-l"));
       },
       [&] { return adresse(kestrad); }, texte_invalide, false, true},
      {"corps interrompu", [&] {
         publier("vexora-kestrad.zip", grand, signataire_->signer(grand, "file:vexora-kestrad.zip"));
         serveur_->servir(chemin(kestrad), Reponse{.corps = grand, .coupe_apres = mio / 2});
       },
       [&] { return adresse(kestrad); }, "Téléchargement interrompu, réessaie : ", true, true, grand.substr(0, mio / 2)},
      {"taille reçue différente de l'annonce", [&] {
         const std::string neuf_et_demi = octets_varies(9 * mio + mio / 2, 9);
         publier("vexora-kestrad.zip", neuf_et_demi, signataire_->signer(neuf_et_demi, "file:vexora-kestrad.zip"));
         serveur_->servir(chemin(kestrad),
                          Reponse{.corps = neuf_et_demi, .longueur_annoncee = std::to_string(10 * mio)});
       },
       [&] { return adresse(kestrad); }, "Téléchargement interrompu : 9 Mo reçus sur 10 Mo. Vérifie ta connexion et relance.", false,
       true},
      {"archive modifiée", [&] { publier("vexora-kestrad.zip", modifie, *signature_jeu_); }, [&] { return adresse(kestrad); },
       texte_faux, false, true},
      {"commentaire signé modifié", [&] {
         std::string sig = *signature_jeu_;
         sig.replace(sig.find("hashed"), 6, "HASHED");
         publier("vexora-kestrad.zip", *jeu_, sig);
       },
       [&] { return adresse(kestrad); }, texte_faux, false, true},
      {"extraction refusée", [&] { publier("vexora-kestrad.zip", hostile, signataire_->signer(hostile, "file:vexora-kestrad.zip")); },
       [&] { return adresse(kestrad); }, "Extraction impossible : ", true, true},
  };
  const Config config_initiale = config_;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    config_ = config_initiale;
    auto client = creer_client_http(config_);
    ASSERT_TRUE(client.has_value());
    client_ = *client;
    fs::remove_all(tmp_.chemin() / "donnees");
    progres_.clear();
    installer_ancien();
    c.preparer();
    auto r = installer(c.url());
#ifndef _WIN32
    liberer_fichiers();
#endif
    ASSERT_FALSE(r.has_value());
    if (c.prefixe) {
      EXPECT_TRUE(r.error().starts_with(c.texte)) << r.error();
      EXPECT_GT(r.error().size(), c.texte.size()) << "the library's own reason follows";
    } else {
      EXPECT_EQ(r.error(), c.texte);
    }
    EXPECT_EQ(contenu(destination()), "ancien.txt\n") << "the game is untouched";
    EXPECT_FALSE(fs::exists(dossier_voisin(destination(), ".nouveau")));
    if (c.garde) {
      EXPECT_EQ(lire(temporaire()), *c.garde) << "what arrived before the cut is kept";
      EXPECT_TRUE(fs::is_regular_file(telechargement::chemin_fiche(temporaire()))) << "with its record";
    } else {
      // (A folder in its place is not ours to delete.)
      EXPECT_FALSE(fs::is_regular_file(temporaire()) || fs::is_symlink(temporaire())) << "no temporary file remains";
      EXPECT_FALSE(fs::exists(telechargement::chemin_fiche(temporaire()))) << "nor a record of one";
    }
    if (!c.staging_cree && c.nom != "staging impossible à créer") {
      EXPECT_FALSE(fs::exists(staging())) << "nothing was created before the download";
    }
    prefixe_ = "/t" + std::to_string(++numero_) + "/";
  }
}

TEST_F(InstallerArchive, ServeurMuetAuMilieuDuCorpsAbandonneApresLeDelai) {
  // Half a MiB, then the server sends nothing more and keeps the connection open.
  auto client = creer_client_http(config_, std::chrono::seconds(1));
  ASSERT_TRUE(client.has_value()) << client.error();
  client_ = *client;
  const std::string grand = octets_varies(2 * mio, 7);
  publier("vexora-kestrad.zip", grand, signataire_->signer(grand, "file:vexora-kestrad.zip"));
  serveur_->servir(chemin("vexora-kestrad.zip"), Reponse{.corps = grand, .muet_apres = mio / 2, .muet_ms = 30000});
  installer_ancien();
  const auto debut = std::chrono::steady_clock::now();
  auto r = installer(adresse("vexora-kestrad.zip"));
  const auto duree = std::chrono::steady_clock::now() - debut;
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().starts_with("Téléchargement interrompu, réessaie : ")) << r.error();
  EXPECT_GT(r.error().size(), std::string("Téléchargement interrompu, réessaie : ").size());
  EXPECT_GE(duree, std::chrono::milliseconds(900));
  EXPECT_LT(duree, std::chrono::seconds(10)) << "given up after the stall delay, not when the server lets go";
  EXPECT_EQ(contenu(destination()), "ancien.txt\n") << "the installed version is untouched";
  EXPECT_EQ(lire(temporaire()), grand.substr(0, mio / 2)) << "what arrived before the stall is kept to be continued";
  EXPECT_TRUE(fs::is_regular_file(telechargement::chemin_fiche(temporaire())));
  EXPECT_FALSE(fs::exists(dossier_voisin(destination(), ".nouveau")));
}

TEST_F(InstallerArchive, ControleDuNom) {
  struct Cas {
    const char* nom;
    std::string commentaire;
    std::string servi_comme;  // the address's last segment
    std::optional<std::string> disposition;
    bool accepte;
  };
  const Cas cas[] = {
      {"même nom", "file:vexora-kestrad.zip", "vexora-kestrad.zip", "attachment; filename=\"vexora-kestrad.zip\"", true},
      {"casse seule différente", "file:VEXORA-Kestrad.ZIP", "x.zip", "attachment; filename=\"vexora-kestrad.zip\"", true},
      {"en-tête prioritaire", "file:a.zip", "a.zip", "attachment; filename=\"b.zip\"", false},
      {"dernier segment sans en-tête", "file:a.zip", "b.zip", std::nullopt, false},
      {"dernier segment identique", "file:a.zip", "a.zip", std::nullopt, true},
      {"pas de file:", "timestamp:1\thashed", "b.zip", std::nullopt, true},
      {"nom signé vide", "timestamp:1\tfile:\thashed", "b.zip", std::nullopt, true},
      {"nom servi inconnu (.php)", "file:a.zip", "telecharger.php", std::nullopt, true},
      {"nom servi inconnu (sans point)", "file:a.zip", "telecharger", std::nullopt, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Reponse archive{.corps = *jeu_};
    if (c.disposition) archive.entetes = {{"Content-Disposition", *c.disposition}};
    serveur_->servir(chemin(c.servi_comme), archive);
    serveur_->servir(chemin(c.servi_comme + ".sig"), Reponse{.corps = signataire_->signer(*jeu_, c.commentaire)});
    auto r = installer(adresse(c.servi_comme));
    EXPECT_EQ(r.has_value(), c.accepte) << (r ? "" : r.error());
    prefixe_ = "/t" + std::to_string(++numero_) + "/";
  }
}

TEST_F(InstallerArchive, SignatureParRequeteEtNomDeLAdresseFinale) {
  // The address carries a query: the signature is asked with sig=1 added, and the name comes from
  // where the redirect led.
  serveur_->servir(chemin("telecharger.php?id=3"), Reponse{.redirection = adresse("fichiers/vexora-kestrad.zip")});
  serveur_->servir(chemin("telecharger.php?id=3&sig=1"), Reponse{.corps = *signature_jeu_});
  serveur_->servir(chemin("fichiers/vexora-kestrad.zip"), Reponse{.corps = *jeu_});
  auto r = installer(adresse("telecharger.php?id=3"));
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(serveur_->requetes(chemin("telecharger.php?id=3&sig=1")), 1);

  serveur_->servir(chemin("autre.php?id=4"), Reponse{.redirection = adresse("fichiers/autre.zip")});
  serveur_->servir(chemin("autre.php?id=4&sig=1"), Reponse{.corps = *signature_jeu_});
  serveur_->servir(chemin("fichiers/autre.zip"), Reponse{.corps = *jeu_});
  EXPECT_EQ(erreur(installer(adresse("autre.php?id=4"))),
            "Fichier refusé : le serveur a envoyé « vexora-kestrad.zip » au lieu de « autre.zip ».");
}

TEST_F(InstallerArchive, RienNEstDemandeHorsDeLOrigine) {
  publier_jeu();
  config_.origine_service = "https://localhost:" + std::to_string(serveur_->port());
  EXPECT_TRUE(erreur(installer(adresse("vexora-kestrad.zip"))).starts_with("Téléchargement refusé : "));
  EXPECT_EQ(serveur_->requetes(chemin("vexora-kestrad.zip.sig")), 0);
  EXPECT_EQ(serveur_->requetes(chemin("vexora-kestrad.zip")), 0);
}

// A game and its pack end in the same name and so share one temporary file: they must not write it
// at the same time.
TEST_F(InstallerArchive, MemeFichierTemporaireUnSeulAUneFois) {
  const std::string lent = zip({fichier("lent.bin", octets_varies(mio, 11))});
  publier("vexora-kestrad.zip", lent, signataire_->signer(lent, "file:vexora-kestrad.zip"));
  serveur_->servir(chemin("vexora-kestrad.zip"), Reponse{.corps = lent, .morceau = 32 * 1024, .pause_ms = 8});
  const fs::path pack = tmp_ / "Documents" / "Vexora Games - Packs" / "vexora-kestrad";
  std::expected<void, std::string> jeu, paquet;
  std::thread a([&] { jeu = installer(adresse("vexora-kestrad.zip")); });
  std::thread b([&] { paquet = installer(adresse("vexora-kestrad.zip"), pack); });
  a.join();
  b.join();
  ASSERT_TRUE(jeu.has_value()) << jeu.error();
  ASSERT_TRUE(paquet.has_value()) << paquet.error();
  EXPECT_EQ(lire(destination() / "lent.bin"), lire(pack / "lent.bin"));
  EXPECT_EQ(serveur_->requetes(chemin("vexora-kestrad.zip")), 2);
  EXPECT_EQ(serveur_->simultanees_max(chemin("vexora-kestrad.zip")), 1);
}

}  // namespace

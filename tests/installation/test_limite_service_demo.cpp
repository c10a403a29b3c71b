// The download limit end to end: service-demo serves the build's signed archives of jeu-demo, the
// launcher starts jeu-demo with lancer_jeu, and an archive fetched meanwhile is paced by the limit
// until the game stops, then goes at full speed again.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "banc.hpp"
#include "config_deploiement.hpp"
#include "etat/dossiers.hpp"
#include "etat/jeux_lances.hpp"
#include "installation/commandes_installation.hpp"
#include "installation/limite_pendant_jeu.hpp"
#include "outils_essai.hpp"
#include "serveur_tls.hpp"
#include "http/client_http.hpp"
#include "service_demo.hpp"
#include "telechargement/telechargement.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;
using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

namespace {

constexpr double limite_mo_s = 0.25;
constexpr double limite = limite_mo_s * 1048576;  // bytes per second

// A loopback port nobody listens on, so that jeu-demo does not depend on its catalogue port.
std::uint16_t port_libre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

struct Releve {
  Horloge::time_point quand;
  std::uint64_t recu;
};

class LimiteServiceDemo : public ::testing::Test {
protected:
  void SetUp() override {
    auto d = tmp_.chemin();
    std::ofstream(d / "versions.json") << "{}";
    const std::string ligne = guillemets(VXG_EMPAQUETER) + " --jeu-demo " + guillemets(VXG_JEU_DEMO) + " --catalogue " +
                              guillemets(std::string(VXG_BINARY_DIR) + "/genere/catalogue.json") + " --cle " +
                              guillemets(signataire_.cle_secrete().string()) + " --sortie " +
                              guillemets((d / "archives").string()) + " --versions " +
                              guillemets((d / "versions.json").string()) + " >/dev/null";
    ASSERT_EQ(executer(ligne), 0) << ligne;
    const fs::path local(std::string(deploiement::dossier_deploiement_local));
    demo::Reglages reglages;
    reglages.donnees = d / "service";
    reglages.archives = d / "archives";
    reglages.certificat = local / "serveur.pem";
    reglages.cle = local / "serveur.key";
    auto service = demo::ServiceDemo::creer(reglages);
    ASSERT_TRUE(service.has_value()) << service.error();
    service_ = std::move(*service);
    ASSERT_TRUE(service_->demarrer(0).has_value());
    config_ = config_essai(service_->origine(), signataire_.cle_publique());
    app_ = std::make_unique<Application>(Application{plateforme_, config_, {}});
    auto client = creer_client_http(config_, delai_blocage_defaut, [this] { return limite_en_vigueur(*app_, etat_); });
    ASSERT_TRUE(client.has_value()) << client.error();
    partage_.client = *client;
  }
  void TearDown() override {
    // A game left running by a failed test is stopped.
    if (auto jeux = etat_.jeux_lances.copie())
      for (const auto& p : *jeux) ::kill(static_cast<pid_t>(p->identifiant()), SIGTERM);
    if (service_) service_->arreter();
  }

  // Fetches a game's archive into the games folder, noting each progress report.
  std::vector<Releve> installer(const std::string& slug) {
    std::vector<Releve> releves;
    std::mutex m;
    auto jeux = dossier_jeux(*app_).value();
    auto r = installer_archive(*partage_.client, config_, service_->origine() + "/telechargements/" + slug + ".zip",
                               jeux.parent_path() / "_telechargements", jeux / slug,
                               [&](std::uint64_t recu, std::optional<std::uint64_t>) {
                                 std::lock_guard g(m);
                                 releves.push_back({Horloge::now(), recu});
                               });
    EXPECT_TRUE(r.has_value()) << r.error();
    return releves;
  }

  DossierTemporaire tmp_;
  Signataire signataire_;
  PlateformeEssai plateforme_{tmp_.chemin() / "local", tmp_.chemin() / "profil"};
  std::unique_ptr<demo::ServiceDemo> service_;
  Config config_;
  std::unique_ptr<Application> app_;
  Etat etat_;
  Partage partage_;
};

double debit(const Releve& a, const Releve& b) {
  return static_cast<double>(b.recu - a.recu) / std::chrono::duration<double>(b.quand - a.quand).count();
}

TEST_F(LimiteServiceDemo, SousLaLimitePendantQueLeJeuTourneEtPleineVitesseQuandIlSArrete) {
  auto limite_reglee = regler_limite_telechargement(*app_, etat_, true, limite_mo_s);
  ASSERT_TRUE(limite_reglee.has_value()) << limite_reglee.error();

  // The limit is on but no game runs: full speed.
  const auto debut_libre = Horloge::now();
  const auto libre = installer("vexora-kestrad");
  ASSERT_GE(libre.size(), 1u);
  ASSERT_GT(libre.back().recu, 4 * limite) << "the archive must take seconds at the limit";
  const double sans_jeu = debit({debut_libre, 0}, libre.back());
  EXPECT_GT(sans_jeu, 4 * limite);

  // jeu-demo on a port of its own, started as the launcher starts games.
  const auto jeu_json = dossier_jeux(*app_).value() / "vexora-kestrad" / "jeu.json";
  std::ofstream(jeu_json) << "{\"court\":\"kestrad\",\"port\":" << port_libre() << "}";
  ASSERT_TRUE(lancer_jeu(*app_, etat_, partage_, "vexora-kestrad").has_value());
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(un_jeu_tourne(etat_)) << "jeu-demo did not stay up";
  const pid_t jeu = static_cast<pid_t>(etat_.jeux_lances.copie()->front()->identifiant());

  Horloge::time_point arret;
  std::thread chef([&] {
    std::this_thread::sleep_for(3s);
    arret = Horloge::now();
    ::kill(jeu, SIGTERM);
  });
  const auto depart = Horloge::now();
  const auto bride = installer("grux-tanvel");
  chef.join();
  ASSERT_GE(bride.size(), 2u);

  // While it ran: within the limit (one 16 Kio chunk of slack), from the first byte on.
  Releve avant_arret{depart, 0};
  for (const auto& r : bride)
    if (r.quand <= arret) avant_arret = r;
  const double pendant = debit({depart, 0}, avant_arret);
  EXPECT_LE(pendant, limite * 1.02 + 16384 / std::chrono::duration<double>(avant_arret.quand - depart).count());
  EXPECT_GT(pendant, limite / 2);
  // Once it stopped, the limit goes within a reading of it, and the rest comes at full speed.
  const Releve fin = bride.back();
  ASSERT_LT(avant_arret.recu, fin.recu) << "the download ended before the game stopped";
  const double apres = static_cast<double>(fin.recu - avant_arret.recu) / std::chrono::duration<double>(fin.quand - arret).count();
  EXPECT_GT(apres, 3 * limite);
  EXPECT_LT(fin.quand - arret, intervalle_lecture_limite + tranche_attente_limite + 1s);
  std::printf("[ mesure  ] sans jeu %.2f Mio/s ; jeu lancé %.3f Mio/s (limite %.3f) ; après l'arrêt %.2f Mio/s\n",
              sans_jeu / 1048576, pendant / 1048576, limite_mo_s, apres / 1048576);
  EXPECT_FALSE(un_jeu_tourne(etat_));
}

}  // namespace

#pragma once
// What the service tests share: a fake platform in a temporary folder, a recording HTTPS server
// with the local deployment's certificate, and the stand-in service started in-process.
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "etat/application.hpp"
#include "etat/etat.hpp"
#include "http/client_http.hpp"
#include "service_demo.hpp"

namespace vxg::test {

class DossierTemporaire {
public:
  DossierTemporaire();
  ~DossierTemporaire();
  const std::filesystem::path& chemin() const { return chemin_; }

private:
  std::filesystem::path chemin_;
};

class PlateformeTest : public Plateforme {
public:
  explicit PlateformeTest(std::filesystem::path racine) : racine_(std::move(racine)) {}
  std::expected<std::filesystem::path, std::string> dossier_applications_locales() const override { return racine_; }
  std::filesystem::path dossier_profil() const override { return racine_ / "profil"; }
  std::expected<void, std::string> ouvrir_adresse(const std::string& adresse) override;
  std::expected<void, std::string> ouvrir_dossier(const std::filesystem::path&) override { return {}; }
  std::expected<std::unique_ptr<Processus>, std::string> demarrer(const std::filesystem::path&,
                                                                  const std::filesystem::path&) override {
    return std::unexpected(std::string("non"));
  }
  std::vector<std::string> adresses_ouvertes() const;
  void refuser_ouverture(std::string texte);

private:
  std::filesystem::path racine_;
  mutable std::mutex mutex_;
  std::vector<std::string> ouvertes_;
  std::string refus_;
};

// The local deployment's files (CA, server certificate and key).
std::filesystem::path dossier_deploiement();
std::string ca_pem();
// A configuration for a service at this origin, trusting the local deployment's CA.
Config config_pour(const std::string& origine);
// One client trusting the local deployment's CA, shared by the tests (it does not depend on the
// origin), so that the CA store is loaded once.
std::shared_ptr<ClientHttp> client_commun();
// A loopback port with nothing listening on it.
std::uint16_t port_ferme();

// One command context against a service origin.
struct Banc {
  explicit Banc(const std::string& origine);
  DossierTemporaire dossier;
  PlateformeTest plateforme;
  Application app;
  Etat etat;
  Partage p;
  std::filesystem::path fichier_session() const;
};

struct RequeteRecue {
  std::string methode;
  std::string cible;
  std::string corps;
  httplib::Headers entetes;
  int port_distant = 0;
};

// An HTTPS server on a free loopback port that records every request, then answers it with
// `repondre` (404 by default).
class ServeurTest {
public:
  ServeurTest();  // with the local deployment's certificate
  ServeurTest(const std::filesystem::path& certificat, const std::filesystem::path& cle);
  ~ServeurTest();
  void repondre(std::function<void(const httplib::Request&, httplib::Response&)> f);
  std::string origine() const { return "https://127.0.0.1:" + std::to_string(port_); }
  std::uint16_t port() const { return port_; }
  std::vector<RequeteRecue> requetes() const;
  void arreter();

private:
  httplib::SSLServer serveur_;
  std::uint16_t port_ = 0;
  std::thread fil_;
  mutable std::mutex mutex_;
  std::vector<RequeteRecue> requetes_;
  std::function<void(const httplib::Request&, httplib::Response&)> repondre_;
};

// The stand-in service started in-process on a free port, state in its own temporary folder.
struct Demo {
  explicit Demo(const std::function<void(demo::Reglages&)>& regler = {});
  ~Demo();
  void redemarrer();  // stops and starts again on the same state folder (another port)
  std::string origine() const { return service->origine(); }
  DossierTemporaire donnees;
  demo::Reglages reglages;
  std::unique_ptr<demo::ServiceDemo> service;
};

// Posts the stand-in's browser form (sign-in or payment page) as a browser would.
ReponseHttp poster_formulaire(ClientHttp& client, const std::string& url, const std::string& champs);

}  // namespace vxg::test

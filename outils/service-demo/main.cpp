// service-demo: the stand-in web service for running the launcher on this machine.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "config_deploiement.hpp"
#include "service_demo.hpp"

namespace {

constexpr const char* aide =
    "usage : service-demo [options]\n"
    "  --port N                   port d'écoute sur 127.0.0.1 (8443)\n"
    "  --donnees DOSSIER          état du service (comptes, achats) et archives\n"
    "  --archives DOSSIER         fichiers servis sous /telechargements/ (DONNEES/archives)\n"
    "  --certificat PEM --cle PEM certificat du serveur et sa clé (déploiement local)\n"
    "  --origine URL              origine écrite dans les adresses (https://127.0.0.1:PORT)\n"
    "  --vente-fermee             achats refusés (vente_fermee)\n"
    "  --paypal-ferme             PayPal refusé (paypal_indisponible)\n"
    "  --premium                  un second compte, avec Premium, peut se connecter\n"
    "  --connexion-non-configuree connexions refusées (non_configure)\n"
    "  --mise-a-jour VERSION      version annoncée par /games-launcher/latest.json (celle du programme)\n"
    "  --duree-connexion SECONDES durée de vie d'une connexion en attente (600)\n"
    "  --connexions-max N         connexions en attente par client (10)\n"
    "  --silencieux               pas de ligne par requête\n"
    "  --debit KIO                archives servies à ce débit en Kio/s, pour voir une progression (illimité)\n";

// The whole text must be a non-negative number: "", "80a" and "-1" give nothing. An overflowing
// value saturates to the largest long, which the bound in entier then refuses.
std::optional<long> nombre(const char* texte) {
  char* fin = nullptr;
  long n = std::strtol(texte, &fin, 10);
  if (fin == texte || *fin != '\0' || n < 0) return std::nullopt;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  vxg::demo::Reglages r;
  const std::filesystem::path local(std::string(vxg::deploiement::dossier_deploiement_local));
  // Data goes beside the local deployment folder, not inside it: for /a/local it is
  // /a/service-demo. Without a local deployment it is a folder relative to the working directory.
  r.donnees = local.empty() ? std::filesystem::path("service-demo") : local.parent_path() / "service-demo";
  if (!local.empty()) {
    r.certificat = local / "serveur.pem";
    r.cle = local / "serveur.key";
  }
  r.journal = true;
  long port = 8443;

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances i, so the option's value is not read again as an option. The next argument is taken
    // whatever it looks like, and a missing one ends the program with status 2.
    auto valeur = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "service-demo : valeur manquante après " << a << "\n" << aide;
        std::exit(2);
      }
      return argv[++i];
    };
    // The upper bound given by each caller also keeps the later conversions in range: 65535 for
    // the port fits the uint16_t passed to demarrer.
    auto entier = [&](long max) {
      const char* v = valeur();
      auto n = nombre(v);
      if (!n || *n > max) {
        std::cerr << "service-demo : nombre invalide pour " << a << " : " << v << "\n";
        std::exit(2);
      }
      return *n;
    };
    if (a == "--port") port = entier(65535);
    else if (a == "--donnees") r.donnees = valeur();
    else if (a == "--archives") r.archives = valeur();
    else if (a == "--certificat") r.certificat = valeur();
    else if (a == "--cle") r.cle = valeur();
    else if (a == "--origine") r.origine = valeur();
    else if (a == "--vente-fermee") r.vente_active = false;
    else if (a == "--paypal-ferme") r.paypal = false;
    else if (a == "--premium") r.compte_premium = true;
    else if (a == "--connexion-non-configuree") r.connexion_configuree = false;
    else if (a == "--mise-a-jour") r.version_offerte = valeur();
    else if (a == "--duree-connexion") r.duree_connexion = std::chrono::seconds(entier(86400 * 365));
    else if (a == "--connexions-max") r.connexions_max = static_cast<std::size_t>(entier(1000000));
    else if (a == "--silencieux") r.journal = false;
    else if (a == "--debit") r.debit = static_cast<std::size_t>(entier(1000000));
    else if (a == "--aide" || a == "--help") {
      std::cout << aide;
      return 0;
    } else {
      std::cerr << "service-demo : option inconnue " << a << "\n" << aide;
      return 2;
    }
  }
  // Checked after the loop, so options may come in any order and can replace the local
  // deployment's defaults.
  if (r.certificat.empty() || r.cle.empty()) {
    std::cerr << "service-demo : --certificat et --cle sont nécessaires hors déploiement local\n";
    return 2;
  }

  // Signals are taken by sigwait below, not by whichever server thread they would land on.
  sigset_t arret;
  // The mask must be set before the service is created, because new threads inherit it. Were it
  // set after demarrer, a server thread could receive SIGINT with its default action, and the
  // process would end without reaching arreter.
  sigemptyset(&arret);
  sigaddset(&arret, SIGINT);
  sigaddset(&arret, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &arret, nullptr);

  // Failures from here on return 1; mistakes on the command line return 2.
  auto service = vxg::demo::ServiceDemo::creer(r);
  if (!service) {
    std::cerr << "service-demo : " << service.error() << "\n";
    return 1;
  }
  auto ecoute = (*service)->demarrer(static_cast<std::uint16_t>(port));
  if (!ecoute) {
    std::cerr << "service-demo : " << ecoute.error() << "\n";
    return 1;
  }
  // The origin is read after demarrer has succeeded, and goes to stderr like the error messages.
  std::cerr << "service-demo : " << (*service)->origine() << " (données : " << r.donnees.string() << ")\n";
  int signal = 0;
  // Blocks the main thread until SIGINT or SIGTERM arrives. The signal is consumed here as an
  // ordinary return, so arreter runs in normal code, free of the restrictions of a signal handler.
  sigwait(&arret, &signal);
  (*service)->arreter();
  return 0;
}

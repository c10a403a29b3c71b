#pragma once
// The page on the loopback interface for an app window of the system's browser: the front end's
// asset table, its bridge script, the commands and the events, behind the lock of acces.hpp.
#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/programme.hpp"
#include "shell/commun/messages.hpp"
#include "shell/mise_a_jour/suivi.hpp"
#include "shell/navigateur/acces.hpp"
#include "shell/navigateur/diffusion.hpp"

namespace httplib {
class Server;
}

namespace vxg::shell {

struct ReglagesPage {
  std::string politique;  // content security policy of the index page
  std::optional<std::filesystem::path> executable;  // for the updater and the restart
  std::string jeton_passation;  // what a second start of the program must show (passation.hpp)
  bool fenetre_ouverte = false;  // the program opens the browser's window itself (not --sans-ouvrir)
};

class ServeurPage {
public:
  // Listens on 127.0.0.1:port, or on a free port when that one is taken (or 0), and serves from its
  // own threads at once.
  static std::expected<std::unique_ptr<ServeurPage>, std::string> ouvrir(Programme& programme, Diffusion& diffusion,
                                                                         ReglagesPage reglages, std::uint16_t port = 0);
  ~ServeurPage();
  ServeurPage(const ServeurPage&) = delete;
  ServeurPage& operator=(const ServeurPage&) = delete;

  std::uint16_t port() const { return acces_->port(); }
  Acces& acces() { return *acces_; }
  // The page asked for a restart (after an update): the program ends, then starts again (itself on
  // Linux; on Windows through the update's installer, already started by then).
  bool redemarrage_demande() const { return redemarrer_; }
  // The index page's policy names the page's origin, known once the port is: set before the
  // first page loads.
  void politique(std::string p) {
    std::lock_guard garde(politique_);
    reglages_.politique = std::move(p);
  }

  // Stops listening and ends the event streams; connections in progress finish.
  void fermer();

private:
  ServeurPage(Programme& programme, Diffusion& diffusion, ReglagesPage reglages);
  void installer_routes();
  // One request of the bridge, answered with the window's envelope; runs on the request's thread.
  std::string traiter(const Message& m);
  std::string commande(const Message& m);
  std::string verifier_mise_a_jour();
  std::string installer_mise_a_jour(std::int64_t id);

  Programme& programme_;
  Diffusion& diffusion_;
  ReglagesPage reglages_;
  std::unique_ptr<httplib::Server> serveur_;
  std::unique_ptr<Acces> acces_;
  std::thread fil_;
  std::atomic<bool> ecoute_finie_ = false;
  // Synchronous commands run one at a time, as on the window's main thread.
  std::mutex fil_synchrone_;
  std::mutex politique_;
  SuiviMiseAJour suivi_;
  std::atomic<bool> redemarrer_ = false;
};

}  // namespace vxg::shell

/*
 * Assembles the HTTPS server and runs it on a thread of its own. creer loads the state, checks the
 * certificate and registers the routes; demarrer binds the port, fixes the origin and starts the
 * accept loop; arreter stops that loop and joins the thread. API calls arrive at a single POST
 * route, which looks the handler up in a table filled by the ajouter_ functions and turns its
 * Reponse into JSON.
 */
#include "service_demo.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "noyau.hpp"
#include "pages.hpp"
#include "routes.hpp"

namespace vxg::demo {

using nlohmann::json;

// The member order matters: serveur is built from the settings held by noyau, so noyau must be
// declared first. The routes keep pointers into this object, which therefore stays at one heap
// address.
struct ServiceDemo::Impl {
  Impl(Reglages r, Donnees d)
      : noyau(std::move(r), std::move(d)),
        serveur(noyau.reglages().certificat.c_str(), noyau.reglages().cle.c_str()) {}

  Noyau noyau;
  httplib::SSLServer serveur;
  TableApi api;
  std::thread fil;
};

namespace {

void repondre_api(const TableApi& api, const httplib::Request& req, httplib::Response& res) {
  // The target as sent: an overlay path keeps its query string.
  const std::string chemin = req.target.substr(std::string_view("/api/").size());
  auto it = api.find(chemin);
  if (it == api.end()) return repondre_json(res, erreur(404, "inconnu"));
  // Parsing without exceptions: a malformed or empty body comes back discarded and gets a 400, as
  // does valid JSON that is not an object.
  json corps = json::parse(req.body, nullptr, false);
  if (corps.is_discarded() || !corps.is_object()) return repondre_json(res, erreur(400, "requete"));
  repondre_json(res, it->second(corps, req.remote_addr));
}

}  // namespace

ServiceDemo::ServiceDemo(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The thread must be joined before Impl goes: it uses serveur, and destroying a joinable
// std::thread ends the process.
ServiceDemo::~ServiceDemo() { arreter(); }

std::expected<std::unique_ptr<ServiceDemo>, std::string> ServiceDemo::creer(Reglages reglages) {
  auto donnees = charger(reglages.donnees / "service-demo.json");
  if (!donnees) return std::unexpected(donnees.error());
  auto impl = std::make_unique<Impl>(std::move(reglages), std::move(*donnees));
  // The paths in the message are read back from noyau because reglages has been moved into it.
  if (!impl->serveur.is_valid())
    return std::unexpected("certificat ou clé illisible : " + impl->noyau.reglages().certificat.string() + ", " +
                           impl->noyau.reglages().cle.string());

  Noyau& n = impl->noyau;
  httplib::Server& s = impl->serveur;
  ajouter_connexion(n, impl->api, s);
  ajouter_compte(n, impl->api);
  ajouter_achat(n, impl->api, s);
  ajouter_fichiers(n, s);
  s.Post("/api/(.*)", [api = &impl->api](const httplib::Request& q, httplib::Response& r) { repondre_api(*api, q, r); });
  // Without SO_REUSEPORT (the library's default) a second instance on the same port fails
  // clearly instead of sharing it; small answers leave at once.
  s.set_socket_options([](socket_t sock) {
    int oui = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
  });
  s.set_tcp_nodelay(true);
  s.set_exception_handler([](const httplib::Request&, httplib::Response& r, std::exception_ptr) {
    repondre_json(r, erreur(500, "interne"));
  });
  if (n.reglages().journal)
    s.set_logger([](const httplib::Request& q, const httplib::Response& r) {
      std::fprintf(stderr, "%s %s %d\n", q.method.c_str(), q.target.c_str(), r.status);
    });
  return std::unique_ptr<ServiceDemo>(new ServiceDemo(std::move(impl)));
}

// Binding happens here, before the thread exists, so that a port failure can be returned to the
// caller.
std::expected<std::uint16_t, std::string> ServiceDemo::demarrer(std::uint16_t port) {
  // A peer that goes away mid-answer must not kill the process through a TLS write.
  std::signal(SIGPIPE, SIG_IGN);
  auto& s = impl_->serveur;
  int ecoute = port;
  if (port == 0) {
    ecoute = s.bind_to_any_port("127.0.0.1");
    if (ecoute <= 0) return std::unexpected(std::string("aucun port libre sur 127.0.0.1"));
  } else if (!s.bind_to_port("127.0.0.1", port)) {
    return std::unexpected("port " + std::to_string(port) + " indisponible sur 127.0.0.1");
  }
  // Set before the accept loop starts, so that no request is handled with the origin still unset.
  impl_->noyau.fixer_origine("https://127.0.0.1:" + std::to_string(ecoute));
  // Shared with the thread, which writes it when listening ends, long after this function has
  // returned. It also ends the wait below if listening fails at once.
  auto fini = std::make_shared<std::atomic<bool>>(false);
  impl_->fil = std::thread([&s, fini] {
    s.listen_after_bind();
    *fini = true;
  });
  // A stop() that comes before the accept loop runs would be lost and leave it blocked for good.
  while (!s.is_running() && !*fini) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return static_cast<std::uint16_t>(ecoute);
}

void ServiceDemo::arreter() {
  // Covers a service never started and a second call, such as the destructor's after an explicit
  // stop.
  if (!impl_->fil.joinable()) return;
  impl_->serveur.stop();
  impl_->fil.join();
}

std::string ServiceDemo::origine() const { return impl_->noyau.origine(); }

}  // namespace vxg::demo

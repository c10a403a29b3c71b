// Deployments other than production serve the service from a certificate that their own CA signed
// (the local stand-in on 127.0.0.1:8443). The program's HTTP client trusts that CA; the web view
// would not, and the overlay frame would stay blank. So the shell fetches the service's certificate
// once through that client, which verifies it as it verifies every call (the deployment's CA, the
// service host), and allows exactly that certificate for that host in the web view. Production has
// no such CA: nothing happens there.
#include <asio/post.hpp>

#include <memory>
#include <string>

#include "http/client_http.hpp"
#include "shell/gtk/etat_coquille.hpp"
#include "shell/gtk/fil_principal.hpp"
#include "url/url.hpp"

namespace vxg::shell {
namespace {

constexpr int essais_max = 12;
constexpr guint pause_essais_s = 5;

// The handshake runs on the program's pool with the program's own HTTP client: its trust store is
// already loaded there, where GIO's TLS would parse the system's CA bundle (twice) on the main
// thread while the page starts.
struct Approbation {
  WebKitWebContext* contexte;  // referenced; main thread only
  asio::thread_pool* pool;
  std::shared_ptr<ClientHttp> client;
  std::string origine;
  std::string hote;
  int essais = 0;
};

void essayer(Approbation* a);

gboolean relancer(gpointer d) {
  essayer(static_cast<Approbation*>(d));
  return G_SOURCE_REMOVE;
}

void finir(Approbation* a) {
  g_object_unref(a->contexte);
  delete a;
}

void sur_certificat(Approbation* a, const std::expected<std::string, std::string>& pem) {
  if (!pem) {
    // The service may not listen yet: try again for a minute, then leave the web view as it is.
    if (++a->essais < essais_max) {
      g_timeout_add_seconds(pause_essais_s, relancer, a);
    } else {
      finir(a);
    }
    return;
  }
  GTlsCertificate* certificat = g_tls_certificate_new_from_pem(pem->c_str(), -1, nullptr);
  if (certificat != nullptr) {
    webkit_web_context_allow_tls_certificate_for_host(a->contexte, certificat, a->hote.c_str());
    g_object_unref(certificat);
  }
  finir(a);
}

void essayer(Approbation* a) {
  asio::post(*a->pool, [a] {
    auto pem = a->client->certificat_serveur(a->origine);
    sur_fil_principal([a, pem = std::move(pem)] { sur_certificat(a, pem); });
  });
}

}  // namespace

void approuver_certificat_deploiement(WebKitWebContext* contexte, Programme& programme) {
  const Config& config = programme.app().config;
  if (config.certificat_ca.empty() || !programme.partage().client) return;
  auto origine = url::analyser(config.origine_service);
  if (!origine || !origine->hote) return;
  // The web view names an IPv6 host bare, without the URL's brackets.
  std::string hote = origine->hostname();
  if (hote.size() > 2 && hote.front() == '[') hote = hote.substr(1, hote.size() - 2);
  essayer(new Approbation{WEBKIT_WEB_CONTEXT(g_object_ref(contexte)), &programme.pool(), programme.partage().client,
                          origine->origin(), hote});
}

}  // namespace vxg::shell

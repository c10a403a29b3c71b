// Deployments other than production serve the service from a certificate that their own CA signed
// (the local stand-in on 127.0.0.1:8443). The program's HTTP client trusts that CA; the web view
// would not, and the overlay frame would stay blank. So the shell fetches the service's certificate
// once, checks it against the deployment's CA for the service host, and allows exactly that
// certificate for that host in the web view. Production has no such CA: nothing happens there.
#include <gio/gio.h>

#include <string>

#include "shell/gtk/etat_coquille.hpp"
#include "url/url.hpp"

namespace vxg::shell {
namespace {

constexpr int essais_max = 12;
constexpr guint pause_essais_s = 5;

struct Approbation {
  WebKitWebContext* contexte;  // referenced
  GTlsCertificate* ca;         // referenced
  std::string hote;
  guint16 port;
  int essais = 0;
};

void essayer(Approbation* a);

gboolean verifier(GTlsConnection*, GTlsCertificate* pair, GTlsCertificateFlags, gpointer d) {
  auto* a = static_cast<Approbation*>(d);
  GSocketConnectable* identite = g_network_address_new(a->hote.c_str(), a->port);
  const GTlsCertificateFlags erreurs = g_tls_certificate_verify(pair, identite, a->ca);
  g_object_unref(identite);
  return erreurs == 0;
}

void sur_evenement(GSocketClient*, GSocketClientEvent evenement, GSocketConnectable*, GIOStream* flux, gpointer d) {
  if (evenement == G_SOCKET_CLIENT_TLS_HANDSHAKING && G_IS_TLS_CLIENT_CONNECTION(flux))
    g_signal_connect(flux, "accept-certificate", G_CALLBACK(verifier), d);
}

gboolean relancer(gpointer d) {
  essayer(static_cast<Approbation*>(d));
  return G_SOURCE_REMOVE;
}

void finir(Approbation* a) {
  g_object_unref(a->contexte);
  g_object_unref(a->ca);
  delete a;
}

void sur_connexion(GObject* source, GAsyncResult* resultat, gpointer d) {
  auto* a = static_cast<Approbation*>(d);
  GSocketConnection* connexion = g_socket_client_connect_finish(G_SOCKET_CLIENT(source), resultat, nullptr);
  g_object_unref(source);
  if (connexion == nullptr) {
    // The service may not listen yet: try again for a minute, then leave the web view as it is.
    if (++a->essais < essais_max) {
      g_timeout_add_seconds(pause_essais_s, relancer, a);
    } else {
      finir(a);
    }
    return;
  }
  // The client hands back a TCP wrapper around the TLS stream; the certificate is the TLS stream's.
  GIOStream* base = nullptr;
  if (G_IS_TCP_WRAPPER_CONNECTION(connexion)) g_object_get(connexion, "base-io-stream", &base, nullptr);
  GIOStream* tls = base != nullptr ? base : G_IO_STREAM(connexion);
  GTlsCertificate* pair = G_IS_TLS_CONNECTION(tls) ? g_tls_connection_get_peer_certificate(G_TLS_CONNECTION(tls)) : nullptr;
  if (pair != nullptr) webkit_web_context_allow_tls_certificate_for_host(a->contexte, pair, a->hote.c_str());
  if (base != nullptr) g_object_unref(base);
  g_io_stream_close(G_IO_STREAM(connexion), nullptr, nullptr);
  g_object_unref(connexion);
  finir(a);
}

void essayer(Approbation* a) {
  GSocketClient* client = g_socket_client_new();
  g_socket_client_set_tls(client, TRUE);
  g_socket_client_set_timeout(client, 10);
  g_signal_connect(client, "event", G_CALLBACK(sur_evenement), a);
  g_socket_client_connect_to_host_async(client, a->hote.c_str(), a->port, nullptr, sur_connexion, a);
}

}  // namespace

void approuver_certificat_deploiement(WebKitWebContext* contexte, const Config& config) {
  if (config.certificat_ca.empty()) return;
  auto origine = url::analyser(config.origine_service);
  if (!origine || !origine->hote) return;
  // An IPv6 host comes bracketed in the URL; the socket wants it bare.
  std::string hote = origine->hostname();
  if (hote.size() > 2 && hote.front() == '[') hote = hote.substr(1, hote.size() - 2);
  GError* erreur = nullptr;
  GTlsCertificate* ca = g_tls_certificate_new_from_pem(config.certificat_ca.c_str(), -1, &erreur);
  if (ca == nullptr) {
    g_clear_error(&erreur);
    return;
  }
  const guint16 port = origine->numero_port.value_or(443);
  essayer(new Approbation{WEBKIT_WEB_CONTEXT(g_object_ref(contexte)), ca, hote, port});
}

}  // namespace vxg::shell

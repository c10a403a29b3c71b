// The application's own scheme: serves the compiled-in front end.
#include <libsoup/soup.h>

#include "shell/commun/actifs.hpp"
#include "shell/commun/adresses.hpp"
#include "shell/gtk/etat_coquille.hpp"

namespace vxg::shell {
namespace {

void servir(WebKitURISchemeRequest* requete, gpointer donnees) {
  auto& c = *static_cast<Coquille*>(donnees);
  ReponseActif r;
  auto o = origine(webkit_uri_scheme_request_get_uri(requete));
  if (o && *o == origine_application) {
    r = servir_actif(table_actifs(), webkit_uri_scheme_request_get_path(requete));
  } else {
    r = {404, "text/plain", "introuvable", false};
  }
  const auto taille = static_cast<gint64>(r.corps.size());
  GBytes* octets = g_bytes_new(r.corps.data(), r.corps.size());
  GInputStream* flux = g_memory_input_stream_new_from_bytes(octets);
  WebKitURISchemeResponse* reponse = webkit_uri_scheme_response_new(flux, taille);
  webkit_uri_scheme_response_set_status(reponse, static_cast<guint>(r.statut), nullptr);
  webkit_uri_scheme_response_set_content_type(reponse, r.type.c_str());
  SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Given headers replace the response's own: the type goes in them as well.
  soup_message_headers_append(entetes, "Content-Type", r.type.c_str());
  soup_message_headers_append(entetes, "X-Content-Type-Options", "nosniff");
  // The engine checks module scripts, styles and fonts of a custom scheme as CORS requests, even
  // from the page's own origin; only that origin is named.
  soup_message_headers_append(entetes, "Access-Control-Allow-Origin", std::string(origine_application).c_str());
  if (r.document) soup_message_headers_append(entetes, "Content-Security-Policy", c.politique.c_str());
  webkit_uri_scheme_response_set_http_headers(reponse, entetes);
  webkit_uri_scheme_request_finish_with_response(requete, reponse);
  g_object_unref(reponse);
  g_object_unref(flux);
  g_bytes_unref(octets);
}

}  // namespace

void enregistrer_schema(WebKitWebContext* contexte, Coquille& c) {
  const std::string schema(schema_application);
  webkit_web_context_register_uri_scheme(contexte, schema.c_str(), servir, &c, nullptr);
  auto* securite = webkit_web_context_get_security_manager(contexte);
  webkit_security_manager_register_uri_scheme_as_secure(securite, schema.c_str());
  webkit_security_manager_register_uri_scheme_as_local(securite, schema.c_str());
  // Module scripts and fonts are fetched in CORS mode, even from the page's own origin.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, schema.c_str());
}

}  // namespace vxg::shell

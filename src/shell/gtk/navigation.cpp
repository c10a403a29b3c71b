// The web view stays on the application's origin; links the user follows elsewhere go to the opener.
#include "shell/commun/adresses.hpp"
#include "shell/gtk/composants.hpp"
#include "shell/gtk/etat_coquille.hpp"

namespace vxg::shell {
namespace {

gboolean sur_decision(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer d) {
  auto& c = *static_cast<Coquille*>(d);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // What the view cannot show would become a download: nothing is downloaded through the page.
    if (!webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The engine does not say which frame a navigation targets: this judges it as a frame's, and
  // the page itself is held to the application's origin once its load starts (sur_chargement).
  DemandeNavigation demande{uri != nullptr ? uri : "",
                            webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED,
                            type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
                            webkit_navigation_action_is_user_gesture(action) != FALSE};
  switch (decider_navigation(demande, c.programme->app().config.origine_service)) {
    case Navigation::autoriser: webkit_policy_decision_use(decision); return TRUE;
    case Navigation::ouvrir_dehors: (void)ouvrir_url(c, std::string(demande.url)); break;
    case Navigation::refuser: break;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// The page itself leaving the application's origin (a frame's script moving the top, a navigation
// let through above as a frame's): the load is dropped and the application's page loaded again.
void sur_chargement(WebKitWebView* vue, WebKitLoadEvent evenement, gpointer d) {
  auto& c = *static_cast<Coquille*>(d);
  if (evenement == WEBKIT_LOAD_FINISHED) return;
  const char* uri = webkit_web_view_get_uri(vue);
  DemandeNavigation demande{uri != nullptr ? uri : ""};
  demande.cadre_principal = true;
  if (decider_navigation(demande, c.programme->app().config.origine_service) == Navigation::autoriser) return;
  g_printerr("vexora-games : la page quittait l'application (%s) : page rechargée\n", demande.url.data());
  webkit_web_view_stop_loading(vue);
  webkit_web_view_load_uri(vue, std::string(page_accueil).c_str());
}

// No second window: window.open and the like end in the navigation rule above.
GtkWidget* sur_creation(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

void brancher_navigation(WebKitWebView* vue, Coquille& c) {
  g_signal_connect(vue, "decide-policy", G_CALLBACK(sur_decision), &c);
  g_signal_connect(vue, "create", G_CALLBACK(sur_creation), &c);
  g_signal_connect(vue, "load-changed", G_CALLBACK(sur_chargement), &c);
}

}  // namespace vxg::shell

// --automation: WebKitWebDriver starts the program and drives its one web view.
#include "shell/gtk/etat_coquille.hpp"
#include "version_programme.hpp"

namespace vxg::shell {
namespace {

// Hands the session the view the shell already has instead of creating one, so the driver acts on
// the real window's content.
WebKitWebView* sur_creer_vue(WebKitAutomationSession*, gpointer d) {
  return static_cast<Coquille*>(d)->vue;
}

void sur_automatisation(WebKitWebContext*, WebKitAutomationSession* session, gpointer d) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Vexora Games");
  webkit_application_info_set_version(info, version_majeure, version_mineure, version_corrective);
  webkit_automation_session_set_application_info(session, info);
  // The session holds its own reference, so ours is released here.
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(sur_creer_vue), d);
}

}  // namespace

// The address of `c` is kept as signal data and reaches sur_creer_vue through the session, so `c`
// must outlive both.
void brancher_automatisation(WebKitWebContext* contexte, Coquille& c) {
  webkit_web_context_set_automation_allowed(contexte, TRUE);
  g_signal_connect(contexte, "automation-started", G_CALLBACK(sur_automatisation), &c);
}

}  // namespace vxg::shell

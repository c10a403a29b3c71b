// One window per session: a second start hands over to the running one, which comes forward.
#include "etat/dossiers.hpp"
#include "shell/gtk/etat_coquille.hpp"

namespace vxg::shell {
namespace {

void sur_activation(GApplication*, gpointer d) {
  auto& c = *static_cast<Coquille*>(d);
  if (c.fenetre != nullptr) gtk_window_present(GTK_WINDOW(c.fenetre));
}

}  // namespace

bool prendre_la_session(Coquille& c) {
  // A driven window is one of several the tests start at once: it never hands over.
  c.application = gtk_application_new(identifiant_application,
                                      c.automatisation ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(c.application, "activate", G_CALLBACK(sur_activation), &c);
  GError* erreur = nullptr;
  // Without a session bus the registration still succeeds, unique to nobody; a refused one leaves
  // the window running alone all the same.
  if (!g_application_register(G_APPLICATION(c.application), nullptr, &erreur)) {
    g_printerr("vexora-games : fenêtre sans unicité (%s)\n", erreur != nullptr ? erreur->message : "?");
    g_clear_error(&erreur);
    return true;
  }
  if (!g_application_get_is_remote(G_APPLICATION(c.application))) return true;
  g_application_activate(G_APPLICATION(c.application));
  // The call is queued on the bus connection: it must leave before this process does.
  if (auto* bus = g_application_get_dbus_connection(G_APPLICATION(c.application)))
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  return false;
}

void rattacher_fenetre(Coquille& c) {
  if (c.application != nullptr && g_application_get_is_registered(G_APPLICATION(c.application)))
    gtk_window_set_application(GTK_WINDOW(c.fenetre), c.application);
}

void rendre_la_session(Coquille& c) {
  if (c.application == nullptr || !g_application_get_is_registered(G_APPLICATION(c.application))) return;
  auto* bus = g_application_get_dbus_connection(G_APPLICATION(c.application));
  if (bus == nullptr) return;
  // The descriptors close before the exec: the connection must not take that for the bus's end,
  // which stops the process.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  // The bus would free the name only once it sees this connection closed, maybe after the new image
  // asked for it: it is given back first, and the answer awaited.
  if (!c.automatisation) {
    GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "ReleaseName",
                                              g_variant_new("(s)", identifiant_application), G_VARIANT_TYPE("(u)"),
                                              G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (r != nullptr) g_variant_unref(r);
  }
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
}

}  // namespace vxg::shell

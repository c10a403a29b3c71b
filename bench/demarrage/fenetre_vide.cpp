// The floor of the start-up benchmark: the smallest WebKitGTK window, same size and place as the
// program's, showing an empty document whose only colour is the one the measure waits for.
// "--sans-composition" draws it as the program does (no GPU compositor), for a second floor.
// "--clics" makes each click on the document change its colour (the whole window repainted): the
// floor of a screen reached through clicks, where every click costs the engine's own way from the
// X click to the painted window, whatever page it shows.
#include <gtk/gtk.h>
#include <cstring>
#include <webkit2/webkit2.h>

namespace {

constexpr const char* document_vide = "<!doctype html><html style=\"background:#ff2d6b\"></html>";
constexpr const char* document_a_clics =
    "<!doctype html><html style=\"background:#ff2d6b;height:100%\"><script>"
    "let n = 0; const couleurs = ['#ff2d6b', '#3d8bff', '#25f4ee'];"
    "addEventListener('click', () => { n = (n + 1) % couleurs.length;"
    " document.documentElement.style.background = couleurs[n]; });"
    "</script></html>";

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  bool sans_composition = false, clics = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sans-composition") == 0) sans_composition = true;
    else if (std::strcmp(argv[i], "--clics") == 0) clics = true;
    else {
      g_printerr("option inconnue : %s (--sans-composition, --clics)\n", argv[i]);
      return 2;
    }
  }
  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(fenetre), 1320, 840);
  gtk_window_set_position(GTK_WINDOW(fenetre), GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(GTK_WINDOW(fenetre), FALSE);
  GtkWidget* vue = webkit_web_view_new();
  if (sans_composition)
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(vue)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(fenetre), vue);
  g_signal_connect(fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(vue), clics ? document_a_clics : document_vide, nullptr);
  gtk_widget_show_all(fenetre);
  gtk_main();
  return 0;
}

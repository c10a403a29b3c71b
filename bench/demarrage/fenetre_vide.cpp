// The floor of the start-up benchmark: the smallest WebKitGTK window, same size and place as the
// program's, showing an empty document whose only colour is the one the measure waits for.
// "--sans-composition" draws it as the program does (no GPU compositor), for a second floor.
#include <gtk/gtk.h>
#include <cstring>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(fenetre), 1320, 840);
  gtk_window_set_position(GTK_WINDOW(fenetre), GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(GTK_WINDOW(fenetre), FALSE);
  GtkWidget* vue = webkit_web_view_new();
  if (argc > 1 && std::strcmp(argv[1], "--sans-composition") == 0)
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(vue)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(fenetre), vue);
  g_signal_connect(fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(vue), "<!doctype html><html style=\"background:#ff2d6b\"></html>", nullptr);
  gtk_widget_show_all(fenetre);
  gtk_main();
  return 0;
}

// The application icon, compiled in from icons/.
#include "shell/gtk/etat_coquille.hpp"

namespace vxg::shell {

// Generated at build time from icons/128x128.png and icons/128x128@2x.png.
std::string_view icone_128();
std::string_view icone_256();

void poser_icones(GtkWindow* fenetre) {
  GList* liste = nullptr;
  for (auto octets : {icone_128(), icone_256()}) {
    GInputStream* flux = g_memory_input_stream_new_from_data(octets.data(), static_cast<gssize>(octets.size()), nullptr);
    GdkPixbuf* image = gdk_pixbuf_new_from_stream(flux, nullptr, nullptr);
    g_object_unref(flux);
    if (image != nullptr) liste = g_list_append(liste, image);
  }
  gtk_window_set_icon_list(fenetre, liste);
  g_list_free_full(liste, g_object_unref);
}

}  // namespace vxg::shell

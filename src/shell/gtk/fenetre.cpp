// The window "main": frameless, its title bar drawn by the page; presses on the web view are
// remembered for the page's move drags, and the outer edge resizes the window.
#include <optional>

#include "shell/gtk/etat_coquille.hpp"

namespace vxg::shell {
namespace {

// Width of the band along the window's edge where a press resizes instead of reaching the page.
constexpr double bord_redimensionnement = 5;

// Coordinates are relative to the view. In a view 1320 wide, x = 4 is on the west band, x = 1315
// on the east one (1320 - 5), and x = 1314 on neither.
std::optional<GdkWindowEdge> bord(GtkWidget* vue, double x, double y) {
  double l = gtk_widget_get_allocated_width(vue), h = gtk_widget_get_allocated_height(vue);
  bool g = x < bord_redimensionnement, d = x >= l - bord_redimensionnement;
  bool haut = y < bord_redimensionnement, bas = y >= h - bord_redimensionnement;
  // Corners come before sides: a press at (3, 2) is both `haut` and `g`, and testing `haut` alone
  // first would make it a plain north resize.
  if (haut && g) return GDK_WINDOW_EDGE_NORTH_WEST;
  if (haut && d) return GDK_WINDOW_EDGE_NORTH_EAST;
  if (bas && g) return GDK_WINDOW_EDGE_SOUTH_WEST;
  if (bas && d) return GDK_WINDOW_EDGE_SOUTH_EAST;
  if (haut) return GDK_WINDOW_EDGE_NORTH;
  if (bas) return GDK_WINDOW_EDGE_SOUTH;
  if (g) return GDK_WINDOW_EDGE_WEST;
  if (d) return GDK_WINDOW_EDGE_EAST;
  return std::nullopt;
}

const char* curseur(GdkWindowEdge b) {
  switch (b) {
    case GDK_WINDOW_EDGE_NORTH_WEST: return "nw-resize";
    case GDK_WINDOW_EDGE_NORTH_EAST: return "ne-resize";
    case GDK_WINDOW_EDGE_SOUTH_WEST: return "sw-resize";
    case GDK_WINDOW_EDGE_SOUTH_EAST: return "se-resize";
    case GDK_WINDOW_EDGE_NORTH: return "n-resize";
    case GDK_WINDOW_EDGE_SOUTH: return "s-resize";
    case GDK_WINDOW_EDGE_WEST: return "w-resize";
    case GDK_WINDOW_EDGE_EAST: return "e-resize";
  }
  // Reached only for a value outside the eight edges above.
  return "default";
}

// The null test matters after sur_destruction has cleared c.fenetre; a maximised window gives its
// whole surface to the page.
bool redimensionnable(Coquille& c) {
  return c.fenetre != nullptr && !gtk_window_is_maximized(GTK_WINDOW(c.fenetre));
}

gboolean sur_appui(GtkWidget* vue, GdkEventButton* e, gpointer d) {
  auto& c = *static_cast<Coquille*>(d);
  // GDK reports a double click as an extra event after the ordinary presses; only ordinary primary
  // presses count here.
  if (e->button != GDK_BUTTON_PRIMARY || e->type != GDK_BUTTON_PRESS) return FALSE;
  if (redimensionnable(c)) {
    if (auto b = bord(vue, e->x, e->y)) {
      gtk_window_begin_resize_drag(GTK_WINDOW(c.fenetre), *b, static_cast<gint>(e->button),
                                   static_cast<gint>(e->x_root), static_cast<gint>(e->y_root), e->time);
      // TRUE keeps the press from the page, and c.appui is not filled in, so a resize does not
      // also offer itself as a move drag.
      return TRUE;
    }
  }
  // Button, root position and time are what commander_fenetre later passes to the window manager
  // when the page asks for a drag. FALSE lets the page see the press and make that request.
  c.appui = {true, e->button, e->x_root, e->y_root, e->time};
  return FALSE;
}

gboolean sur_relache(GtkWidget*, GdkEventButton* e, gpointer d) {
  // The other fields may go stale, since commander_fenetre reads them only while `enfonce` is
  // true.
  if (e->button == GDK_BUTTON_PRIMARY) static_cast<Coquille*>(d)->appui.enfonce = false;
  return FALSE;
}

gboolean sur_mouvement(GtkWidget* vue, GdkEventMotion* e, gpointer d) {
  auto& c = *static_cast<Coquille*>(d);
  // Remembers that the cursor was replaced here, so it is reset once on leaving the band;
  // resetting on each move would wipe the cursor the page chose.
  static bool sur_bord = false;
  auto b = redimensionnable(c) ? bord(vue, e->x, e->y) : std::nullopt;
  GdkWindow* w = gtk_widget_get_window(vue);
  if (b) {
    GdkCursor* k = gdk_cursor_new_from_name(gdk_window_get_display(w), curseur(*b));
    gdk_window_set_cursor(w, k);
    // The GDK window keeps its own reference; a theme without that cursor gives null.
    if (k != nullptr) g_object_unref(k);
    sur_bord = true;
  } else if (sur_bord) {
    gdk_window_set_cursor(w, nullptr);  // the page sets its own again on the next move
    sur_bord = false;
  }
  return FALSE;
}

}  // namespace

void brancher_fenetre(GtkWidget*, WebKitWebView* vue, Coquille& c) {
  // The handlers connected below run before the view's own default handling, which is why TRUE
  // from sur_appui can withhold a press.
  gtk_widget_add_events(GTK_WIDGET(vue), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
  g_signal_connect(vue, "button-press-event", G_CALLBACK(sur_appui), &c);
  g_signal_connect(vue, "button-release-event", G_CALLBACK(sur_relache), &c);
  g_signal_connect(vue, "motion-notify-event", G_CALLBACK(sur_mouvement), &c);
}

}  // namespace vxg::shell

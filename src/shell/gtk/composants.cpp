#include "shell/gtk/composants.hpp"

#include "erreurs/erreurs.hpp"
#include "shell/commun/ouvertures.hpp"

namespace vxg::shell {

std::expected<void, std::string> commander_fenetre(Coquille& c, Demande demande) {
  if (c.fenetre == nullptr) return echec<Erreur::fenetre_absente>();
  auto* fenetre = GTK_WINDOW(c.fenetre);
  switch (demande) {
    case Demande::minimiser: gtk_window_iconify(fenetre); break;
    case Demande::basculer_maximiser:
      if (gtk_window_is_maximized(fenetre))
        gtk_window_unmaximize(fenetre);
      else
        gtk_window_maximize(fenetre);
      break;
    case Demande::fermer: gtk_window_close(fenetre); break;
    case Demande::glisser:
      // The page hears of the press after the fact: drag only while the button is still down,
      // else the window manager would keep moving the window after the release.
      if (c.appui.enfonce)
        gtk_window_begin_move_drag(fenetre, static_cast<gint>(c.appui.bouton), static_cast<gint>(c.appui.x),
                                   static_cast<gint>(c.appui.y), c.appui.temps);
      break;
    default: return echec<Erreur::action_fenetre_inconnue>();
  }
  return {};
}

std::expected<void, std::string> ouvrir_url(Coquille& c, const std::string& url) {
  return ouvrir_url(c.programme->app().plateforme, url);
}

std::expected<void, std::string> reveler_dossier(Coquille& c, const std::string& chemin) {
  return reveler_dossier(c.programme->app().plateforme, chemin);
}

std::expected<void, std::string> redemarrer(Coquille& c) {
  if (!c.executable) return echec<Erreur::redemarrage_sans_programme>();
  c.redemarrer = true;
  if (c.fenetre != nullptr) gtk_widget_destroy(c.fenetre);
  return {};
}

}  // namespace vxg::shell

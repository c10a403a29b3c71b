#pragma once
// What the window's pieces share; lives on the main thread for the whole run.
#include <filesystem>
#include <gtk/gtk.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <webkit2/webkit2.h>

#include "app/programme.hpp"
#include "shell/mise_a_jour/suivi.hpp"

namespace vxg::shell {

struct Appui {
  bool enfonce = false;
  guint bouton = 0;
  gdouble x = 0, y = 0;  // root coordinates
  guint32 temps = 0;
};

struct Coquille {
  std::unique_ptr<Programme> programme;
  std::string cle;        // the bridge's key of this run
  std::string politique;  // content security policy of HTML documents
  bool automatisation = false;

  GtkApplication* application = nullptr;  // the session's one instance, when registered
  GtkWidget* fenetre = nullptr;
  WebKitWebView* vue = nullptr;
  Appui appui;  // the primary button's last press on the web view, while held

  SuiviMiseAJour suivi;  // the last update the page was offered, and whether it is being installed
  std::optional<std::filesystem::path> executable;
  std::vector<std::string> arguments;
  bool redemarrer = false;
};

// The running shell; main thread only, null before the window exists and after it is gone.
Coquille* coquille_active();

// Delivers an event to the page; any thread.
void emettre_vers_page(const std::string& nom, const std::string& donnees_json);

// Registers with the session; false when another instance runs there, which was told to come
// forward: this process then has nothing left to do.
bool prendre_la_session(Coquille& c);
// The window joins the application (once it exists).
void rattacher_fenetre(Coquille& c);
// Before the process's image is replaced: the next image takes the session's name.
void rendre_la_session(Coquille& c);

// Pieces of the window, each in its own file.
void enregistrer_schema(WebKitWebContext* contexte, Coquille& c);
void enregistrer_canal(WebKitUserContentManager* gestionnaire, Coquille& c);
void brancher_navigation(WebKitWebView* vue, Coquille& c);
void brancher_automatisation(WebKitWebContext* contexte, Coquille& c);
void brancher_fenetre(GtkWidget* fenetre, WebKitWebView* vue, Coquille& c);
void poser_icones(GtkWindow* fenetre);
void approuver_certificat_deploiement(WebKitWebContext* contexte, Programme& programme);

}  // namespace vxg::shell

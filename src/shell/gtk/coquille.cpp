// Start-up in order, the window, the event loop, and the end of the process.
#include "shell/gtk/coquille.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "erreurs/erreurs.hpp"
#include "etat/dossiers.hpp"
#include "plateforme/remplacement_processus.hpp"
#include "relais/etat_relais.hpp"
#include "shell/commun/adresses.hpp"
#include "shell/commun/csp.hpp"
#include "shell/mise_a_jour/fichier_temporaire.hpp"
#include "shell/commun/messages.hpp"
#include "shell/mise_a_jour/remplacement.hpp"
#include "shell/gtk/etat_coquille.hpp"
#include "shell/gtk/fil_principal.hpp"

namespace vxg::shell {
namespace {

Coquille* active = nullptr;

void arret_fatal(const std::string& message, bool affichage) {
  std::fprintf(stderr, "%s\n", message.c_str());
  if (!affichage) return;
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s",
                                        message.c_str());
  gtk_window_set_title(GTK_WINDOW(d), "Vexora Games");
  gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
}

WebKitWebContext* creer_contexte(Coquille& c) {
  // The page's local storage and caches live beside the program's own data.
  WebKitWebsiteDataManager* donnees = nullptr;
  if (auto dossier = dossier_donnees(c.programme->app())) {
    auto base = (*dossier / "vue-web").string();
    auto cache = (*dossier / "vue-web" / "cache").string();
    donnees = webkit_website_data_manager_new("base-data-directory", base.c_str(), "base-cache-directory",
                                              cache.c_str(), nullptr);
  }
  WebKitWebContext* contexte = donnees != nullptr ? webkit_web_context_new_with_website_data_manager(donnees)
                                                  : webkit_web_context_new();
  if (donnees != nullptr) g_object_unref(donnees);
  // The smallest model that keeps a memory cache: with none, the fonts the page preloads are fetched
  // again for its styles and every game picture again on each screen that shows it.
  webkit_web_context_set_cache_model(contexte, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  enregistrer_schema(contexte, c);
  if (c.automatisation) brancher_automatisation(contexte, c);
  approuver_certificat_deploiement(contexte, *c.programme);
  return contexte;
}

// A crashed page process is started again on the home page rather than leaving an empty window;
// a page that brings its process down again at once is left alone, not reloaded in a loop.
void sur_fin_processus_web(WebKitWebView* vue, WebKitWebProcessTerminationReason raison, gpointer) {
  static gint64 dernier = 0;
  const gint64 maintenant = g_get_monotonic_time();
  const bool recharge = dernier == 0 || maintenant - dernier >= 10 * G_USEC_PER_SEC;
  g_printerr("vexora-games : processus web arrêté (%s)%s\n",
             raison == WEBKIT_WEB_PROCESS_CRASHED             ? "plantage"
             : raison == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "mémoire"
                                                               : "fin demandée",
             recharge ? ", page rechargée" : ", deux fois en dix secondes : page laissée vide");
  if (!recharge) return;
  dernier = maintenant;
  webkit_web_view_load_uri(vue, std::string(page_accueil).c_str());
}

WebKitWebView* creer_vue(Coquille& c, WebKitWebContext* contexte) {
  WebKitUserContentManager* gestionnaire = webkit_user_content_manager_new();
  enregistrer_canal(gestionnaire, c);
  WebKitSettings* reglages = webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
      "enable-back-forward-navigation-gestures", FALSE, "enable-dns-prefetching", FALSE,
      // A driven window shows the page's console in the test logs.
      "enable-write-console-messages-to-stdout", c.automatisation ? TRUE : FALSE, nullptr);
  // The page is drawn by the CPU into shared memory, without the engine's GPU compositor: the
  // window runs beside a game and a streaming encoder that need the GPU, and the compositor's GL
  // context and textures held more memory than the whole page (none of it uses 3D, video or
  // WebGL; its few animations are small). A driven window keeps the engine's default: its
  // WebDriver screenshot never answers for a view drawn this way (WebKitGTK 2.50).
  if (!c.automatisation)
    webkit_settings_set_hardware_acceleration_policy(reglages, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  auto* vue = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte, "user-content-manager",
                                           gestionnaire, "settings", reglages, "is-controlled-by-automation",
                                           c.automatisation ? TRUE : FALSE, nullptr));
  g_object_unref(gestionnaire);
  g_object_unref(reglages);
  const GdkRGBA fond{7 / 255.0, 8 / 255.0, 12 / 255.0, 1.0};
  webkit_web_view_set_background_color(vue, &fond);
  brancher_navigation(vue, c);
  g_signal_connect(vue, "web-process-terminated", G_CALLBACK(sur_fin_processus_web), nullptr);
  return vue;
}

void sur_destruction(GtkWidget*, gpointer d) {
  auto& c = *static_cast<Coquille*>(d);
  c.fenetre = nullptr;
  c.vue = nullptr;
  gtk_main_quit();
}

void creer_fenetre(Coquille& c) {
  WebKitWebContext* contexte = creer_contexte(c);
  c.vue = creer_vue(c, contexte);
  g_object_unref(contexte);  // the view keeps it

  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  auto* w = GTK_WINDOW(fenetre);
  gtk_window_set_title(w, "Vexora Games");
  gtk_window_set_default_size(w, 1320, 840);
  GdkGeometry minimum{};
  minimum.min_width = 1080;
  minimum.min_height = 680;
  gtk_window_set_geometry_hints(w, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(w, GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(w, FALSE);
  gtk_window_set_resizable(w, TRUE);
  gtk_window_set_role(w, "main");
  poser_icones(w);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "window { background-color: #07080C; }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(fenetre), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  gtk_container_add(GTK_CONTAINER(fenetre), GTK_WIDGET(c.vue));
  c.fenetre = fenetre;
  rattacher_fenetre(c);
  g_signal_connect(fenetre, "destroy", G_CALLBACK(sur_destruction), &c);
  brancher_fenetre(fenetre, c.vue, c);
  webkit_web_view_load_uri(c.vue, std::string(page_accueil).c_str());
  gtk_widget_show_all(fenetre);
  gtk_window_present(w);
  gtk_widget_grab_focus(GTK_WIDGET(c.vue));
}

[[noreturn]] void finir(Coquille& c) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (c.redemarrer && c.executable) {
    rendre_la_session(c);
    // The new image inherits no socket (the relay's port above all) nor other file: all are closed.
    if (auto fini = finir_enfants(); !fini) std::fprintf(stderr, "vexora-games : %s\n", fini.error().c_str());
    // A new program that cannot start gives way to the one it replaced.
    auto demarre = demarrer_ou_revenir(*c.executable, [&](const std::filesystem::path& p) {
      return remplacer_processus(p, c.arguments);
    });
    std::fprintf(stderr, "redémarrage impossible : %s\n", demarre ? "" : demarre.error().c_str());
    std::_Exit(1);
  }
  // The relay, downloads in progress and a pending sign-in end with the process, without waiting.
  std::_Exit(0);
}

}  // namespace

Coquille* coquille_active() { return active; }

void emettre_vers_page(const std::string& nom, const std::string& donnees_json) {
  sur_fil_principal([script = appel_emettre(nom, donnees_json)] {
    if (active != nullptr && active->vue != nullptr)
      webkit_web_view_evaluate_javascript(active->vue, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

int lancer_fenetre(int argc, char** argv, bool automatisation) {
  marquer_fil_principal();
  auto* c = new Coquille;  // lives until the process ends
  c->automatisation = automatisation;
  c->arguments.assign(argv, argv + argc);
  if (auto exe = executable_courant()) c->executable = *exe;

  // Relay state, HTTP client, managed state and the pool for asynchronous commands.
  auto programme = Programme::creer(plateforme_systeme(), config_deploiement(), emettre_vers_page);
  g_set_prgname("vexora-games");
  g_set_application_name("Vexora Games");
  bool affichage = gtk_init_check(&argc, &argv);
  if (affichage && !prendre_la_session(*c)) {
    // Another window of this session came forward instead.
    std::fflush(stdout);
    std::_Exit(0);
  }
  if (!programme) {
    arret_fatal(programme.error(), affichage);
    return 1;
  }
  c->programme = std::move(*programme);
  if (!affichage) {
    arret_fatal(texte_de<Erreur::demarrage_sans_affichage>(), false);
    return 1;
  }
  c->cle = nouvelle_cle();
  c->politique = politique_securite(c->programme->app().config);

  creer_fenetre(*c);
  active = c;
  // Started: the program an update replaced is no longer needed to go back to, and what downloads
  // cut short by the end of an earlier run left beside the program goes.
  if (c->executable) {
    oublier_precedent(*c->executable);
    FichierTemporaire::effacer_abandonnes(*c->executable);
  }
  // Setup step: the relay starts as a detached task; its failure lands in EtatRelais, never here.
  c->programme->demarrer_relais();
  gtk_main();
  active = nullptr;
  finir(*c);
}

}  // namespace vxg::shell

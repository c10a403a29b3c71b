// The command channel: messages of the bridge script, answered through the script message reply.
#include <filesystem>

#include "app/commandes.hpp"
#include "erreurs/erreurs.hpp"
#include "shell/commun/adresses.hpp"
#include "shell/commun/messages.hpp"
#include "shell/gtk/composants.hpp"
#include "shell/gtk/etat_coquille.hpp"
#include "shell/gtk/reponse.hpp"

namespace vxg::shell {
namespace {

using nlohmann::json;

// Success carries no value of its own, so the page gets null; a failure gives it the error text.
std::string enveloppe(const std::expected<void, std::string>& r) {
  return r ? reponse_valeur(nullptr) : reponse_erreur(r.error());
}

// The callback keeps its own copy of `reponse`, because sur_message has already returned when an
// asynchronous command finishes.
void lancer_commande_page(Coquille& c, const Message& m, const PtrReponse& reponse) {
  // Synchronous commands call back here at once; asynchronous ones from the pool.
  executer(c.programme->contexte(), m.nom, m.arguments, c.programme->planificateur(), [reponse](Resultat r) {
    // This may run on a pool thread, hence repondre; the direct calls to reponse->envoyer are made
    // on the main thread.
    repondre(reponse, r ? reponse_valeur(*r) : reponse_erreur(r.error()));
  });
}

// Expects a message that passed both checks in sur_message. Requests that finish at once are
// answered here; the command and the two update requests take `reponse` with them and answer
// later.
void traiter(Coquille& c, const Message& m, const PtrReponse& reponse) {
  switch (m.demande) {
    case Demande::commande: return lancer_commande_page(c, m, reponse);
    case Demande::minimiser:
    case Demande::basculer_maximiser:
    case Demande::fermer:
    case Demande::glisser: return reponse->envoyer(enveloppe(commander_fenetre(c, m.demande)));
    case Demande::ouvrir_url: return reponse->envoyer(enveloppe(ouvrir_url(c, m.texte)));
    case Demande::reveler_dossier: return reponse->envoyer(enveloppe(reveler_dossier(c, m.texte)));
    case Demande::verifier_mise_a_jour: return verifier_mise_a_jour(c, reponse);
    case Demande::installer_mise_a_jour: return installer_mise_a_jour(c, m.id, reponse);
    case Demande::redemarrer: return reponse->envoyer(enveloppe(redemarrer(c)));
  }
}

// Returns TRUE on refusal as well as success: the reply has been taken over here, even if it is
// sent long after the handler ends.
gboolean sur_message(WebKitUserContentManager*, JSCValue* valeur, WebKitScriptMessageReply* brute, gpointer donnees) {
  auto& c = *static_cast<Coquille*>(donnees);
  auto reponse = nouvelle_reponse(brute, jsc_value_get_context(valeur));
  char* texte = jsc_value_to_json(valeur, 0);
  // With exceptions off, unreadable text gives a discarded value instead of throwing through
  // GLib's C frames; a value with no JSON form becomes a JSON null. Both still go through
  // lire_message.
  json message = texte != nullptr ? json::parse(texte, nullptr, false) : json();
  g_free(texte);
  // Only our own top-level document knows the key; a framed page of another origin never does.
  auto m = lire_message(message, c.cle);
  const char* adresse = c.vue != nullptr ? webkit_web_view_get_uri(c.vue) : nullptr;
  auto o = origine(adresse != nullptr ? adresse : "");
  // Besides the key, the page now in the view must have the application's origin. An error already
  // found by lire_message is kept, since only an accepted message is turned into appel_refuse.
  if (m && (!o || *o != origine_application)) m = echec<Erreur::appel_refuse>();
  if (!m) {
    // A refusal is answered too, otherwise the page's call would stay pending.
    reponse->envoyer(reponse_erreur(m.error()));
    return TRUE;
  }
  traiter(c, *m, reponse);
  return TRUE;
}

}  // namespace

// Needs c.cle to be set already, because the key is written into the script here. The handler
// keeps a bare pointer to `c`, which must outlive the manager.
void enregistrer_canal(WebKitUserContentManager* gestionnaire, Coquille& c) {
  webkit_user_content_manager_register_script_message_handler_with_reply(gestionnaire, "vxg", nullptr);
  g_signal_connect(gestionnaire, "script-message-with-reply-received::vxg", G_CALLBACK(sur_message), &c);
  // At document start, in our own top-level document only, before any page script.
  const char* autorisees[] = {"vexora://app/*", nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(script_pont(c.cle).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, autorisees, nullptr);
  webkit_user_content_manager_add_script(gestionnaire, script);
  // The manager holds its own reference, so the one from creation is dropped.
  webkit_user_script_unref(script);
}

}  // namespace vxg::shell

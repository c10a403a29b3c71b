/*
 * Answers one script message from the page at most once. The first envoyer sets envoyee_ and wins;
 * the destructor calls it too, so a reply dropped unanswered still settles with an error. repondre
 * and the shared pointer's deleter both pass through sur_fil_principal, so other threads may hold
 * or drop the pointer.
 */
#include "shell/gtk/reponse.hpp"

#include "erreurs/erreurs.hpp"
#include "shell/commun/messages.hpp"
#include "shell/gtk/fil_principal.hpp"

namespace vxg::shell {

Reponse::Reponse(WebKitScriptMessageReply* reponse, JSCContext* contexte)
    : reponse_(webkit_script_message_reply_ref(reponse)), contexte_(JSC_CONTEXT(g_object_ref(contexte))) {}

Reponse::~Reponse() {
  // Every call settles, even one whose work was dropped.
  envoyer(reponse_erreur(texte_de<Erreur::appel_abandonne>()));
  webkit_script_message_reply_unref(reponse_);
  g_object_unref(contexte_);
}

void Reponse::envoyer(const std::string& enveloppe) {
  if (envoyee_) return;
  envoyee_ = true;
  JSCValue* valeur = jsc_value_new_string(contexte_, enveloppe.c_str());
  webkit_script_message_reply_return_value(reponse_, valeur);
  g_object_unref(valeur);
}

PtrReponse nouvelle_reponse(WebKitScriptMessageReply* reponse, JSCContext* contexte) {
  return PtrReponse(new Reponse(reponse, contexte), [](Reponse* r) { sur_fil_principal([r] { delete r; }); });
}

void repondre(const PtrReponse& reponse, std::string enveloppe) {
  // The lambda keeps its own PtrReponse, so the object lives until the envelope is sent even if
  // the caller drops its copy.
  sur_fil_principal([reponse, enveloppe = std::move(enveloppe)] { reponse->envoyer(enveloppe); });
}

}  // namespace vxg::shell

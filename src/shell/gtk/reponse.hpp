#pragma once
// One pending reply to the page. Created and answered on the main thread; may be carried through
// other threads, and is always released on the main thread.
#include <memory>
#include <string>
#include <webkit2/webkit2.h>

namespace vxg::shell {

class Reponse {
public:
  Reponse(WebKitScriptMessageReply* reponse, JSCContext* contexte);
  ~Reponse();
  Reponse(const Reponse&) = delete;
  Reponse& operator=(const Reponse&) = delete;

  // Sends the envelope (reponse_valeur / reponse_erreur); later calls do nothing. Main thread.
  void envoyer(const std::string& enveloppe);

private:
  WebKitScriptMessageReply* reponse_;
  JSCContext* contexte_;
  bool envoyee_ = false;
};

using PtrReponse = std::shared_ptr<Reponse>;

PtrReponse nouvelle_reponse(WebKitScriptMessageReply* reponse, JSCContext* contexte);

// Sends from any thread.
void repondre(const PtrReponse& reponse, std::string enveloppe);

}  // namespace vxg::shell

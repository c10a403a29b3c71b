/*
 * Queues event blocks for each connected page and tells the program when no page is left to serve.
 * Senders append to every subscriber's queue, and each subscriber drains its own in attendre.
 * Queues, page counts and the closed flag share one mutex and one condition variable, so every
 * change wakes all waiters and each rechecks its own condition.
 */
#include "shell/navigateur/diffusion.hpp"

#include <nlohmann/json.hpp>

namespace vxg::shell {
namespace {

using nlohmann::json;

// Invalid UTF-8 is replaced, where the default handler would throw.
std::string texte(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

std::string bloc_evenement(std::string_view nom, std::string_view donnees_json) {
  // The payload is already JSON and carries no raw newline (JSON escapes them): one data line.
  return "data: {\"nom\":" + texte(json(std::string(nom))) + ",\"donnees\":" + std::string(donnees_json) + "}\n\n";
}

std::string bloc_progres(std::int64_t id, std::uint64_t recu, std::optional<std::uint64_t> total) {
  json v{{"progres", id}, {"recu", recu}, {"total", total ? json(*total) : json(nullptr)}};
  return "data: " + texte(v) + "\n\n";
}

// An open page always keeps the program alive. Otherwise the delay runs from the start if no page
// ever came, or from the last departure: with apres_depart at 5 s, a page reloaded after 3 s finds
// the program still running.
bool doit_finir(const EtatVie& e, std::chrono::steady_clock::time_point maintenant, const RegleVie& regle) {
  if (e.pages > 0) return false;
  if (!e.deja_venue) return maintenant - e.debut >= regle.sans_page;
  return maintenant - e.dernier_depart >= regle.apres_depart;
}

Diffusion::Diffusion(RegleVie regle) : regle_(regle) { vie_.debut = std::chrono::steady_clock::now(); }

void Diffusion::envoyer(std::string bloc) {
  std::lock_guard garde(mutex_);
  for (auto& a : abonnes_) {
    // A page that stops reading loses its oldest blocks, which bounds its queue at blocs_max.
    if (a->blocs_.size() >= blocs_max) a->blocs_.pop_front();
    a->blocs_.push_back(bloc);
  }
  signal_.notify_all();
}

std::shared_ptr<Diffusion::Abonne> Diffusion::abonner() {
  std::shared_ptr<Abonne> a(new Abonne(*this));
  std::lock_guard garde(mutex_);
  abonnes_.push_back(a);
  vie_.pages = abonnes_.size();
  vie_.deja_venue = true;
  signal_.notify_all();
  return a;
}

void Diffusion::desabonner(const std::shared_ptr<Abonne>& a) {
  std::lock_guard garde(mutex_);
  abonnes_.remove(a);
  vie_.pages = abonnes_.size();
  // Only the departure of the last page starts the delay; with two pages open, closing one leaves
  // the time unchanged.
  if (abonnes_.empty()) vie_.dernier_depart = std::chrono::steady_clock::now();
  signal_.notify_all();
}

std::string Diffusion::Abonne::attendre(std::chrono::milliseconds attente) {
  std::unique_lock verrou(diffusion_.mutex_);
  // The predicate absorbs wake-ups meant for other subscribers. An empty result means the wait ran
  // out or the broadcast closed, which fermee tells apart; blocks queued before closing are still
  // delivered.
  diffusion_.signal_.wait_for(verrou, attente, [&] { return !blocs_.empty() || diffusion_.fermee_; });
  std::string sortie;
  for (auto& b : blocs_) sortie += b;
  blocs_.clear();
  return sortie;
}

bool Diffusion::Abonne::fermee() const {
  std::lock_guard garde(diffusion_.mutex_);
  return diffusion_.fermee_;
}

void Diffusion::fermer() {
  std::lock_guard garde(mutex_);
  fermee_ = true;
  signal_.notify_all();
}

void Diffusion::attendre_fin() {
  std::unique_lock verrou(mutex_);
  // Returns on fermer or when doit_finir agrees; the timed wait is needed because a delay running
  // out notifies nobody.
  while (!fermee_) {
    auto maintenant = std::chrono::steady_clock::now();
    if (doit_finir(vie_, maintenant, regle_)) return;
    // Woken by every arrival and departure; otherwise looks again now and then.
    signal_.wait_for(verrou, std::chrono::milliseconds(250));
  }
}

EtatVie Diffusion::vie() const {
  std::lock_guard garde(mutex_);
  return vie_;
}

}  // namespace vxg::shell

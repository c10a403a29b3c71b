/*
 * Keeps the list of open relay connections under one mutex and decides who yields at the cap.
 * entrer hands out a Place whose destruction removes the entry, so a connection counts for as long
 * as its Place lives.
 */
#include "relais/connexions.hpp"

#include <algorithm>
#include <asio/post.hpp>

#include "relais/delai.hpp"

namespace vxg::relais {

namespace {
// Descriptors left to the window, the downloads and the service calls.
constexpr std::uint64_t reserve_descripteurs = 256;
constexpr std::size_t connexions_min = 16;
}  // namespace

LimitesRelais limites_par_defaut(std::optional<std::uint64_t> limite_descripteurs) {
  LimitesRelais l;
  if (limite_descripteurs) {
    const std::uint64_t libres = *limite_descripteurs > reserve_descripteurs ? *limite_descripteurs - reserve_descripteurs : 0;
    // A limit of 1024 leaves 768 after the reserve, hence 384 connections; a limit of 200 leaves 0
    // and gives the minimum of 16. The struct's default is the ceiling.
    l.connexions_max = static_cast<std::size_t>(std::clamp<std::uint64_t>(libres / 2, connexions_min, l.connexions_max));
  }
  return l;
}

Connexions::Place::~Place() {
  // A moved-from Place no longer owns an entry.
  if (connexions_ == nullptr) return;
  std::lock_guard garde(connexions_->mutex_);
  connexions_->entrees_.erase(entree_);
}

void Connexions::Place::en_attente(bool oui) {
  std::lock_guard garde(connexions_->mutex_);
  entree_->en_attente = oui;
}

std::optional<Connexions::Place> Connexions::entrer(const std::shared_ptr<SocketBorne>& socket) {
  std::shared_ptr<SocketBorne> victime;
  std::optional<Place> place;
  {
    std::lock_guard garde(mutex_);
    if (entrees_.size() >= max_) {
      auto plus_ancienne = std::find_if(entrees_.begin(), entrees_.end(),
                                        [](const Entree& e) { return e.en_attente && !e.coupee; });
      if (plus_ancienne == entrees_.end()) return std::nullopt;
      // The entry stays until its own Place goes, so the list can briefly exceed the cap. The mark
      // keeps it from being chosen again, even if its owner sets en_attente back to true.
      plus_ancienne->coupee = true;
      plus_ancienne->en_attente = false;
      victime = plus_ancienne->socket.lock();
    }
    entrees_.push_back(Entree{socket});
    // List iterators survive the insertion and removal of other entries, so the Place can keep
    // this one.
    place.emplace(*this, std::prev(entrees_.end()));
  }
  // The cut connection's wait ends on its own thread, as its time-out would.
  if (victime) asio::post(victime->socket().get_executor(), [victime] { victime->couper(); });
  return place;
}

std::size_t Connexions::ouvertes() const {
  std::lock_guard garde(mutex_);
  return entrees_.size();
}

}  // namespace vxg::relais

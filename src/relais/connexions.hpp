#pragma once
// How many tool connections the relay holds at once. Past the cap, the connection that has waited
// longest for its request (or in the drain after its reply) is cut, so that a crowd of silent or
// trickling clients never keeps a real call out, nor leaves the relay without a descriptor to
// reach the game (which would read as a false "jeu_ferme").
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace vxg::relais {

class SocketBorne;

struct LimitesRelais {
  std::size_t connexions_max = 1024;
  // Whole request, on top of the 5 s per read: a tool writes its few hundred bytes at once.
  std::chrono::milliseconds delai_requete{30000};
  // Whole drain after the reply, on top of its 1 s per read.
  std::chrono::milliseconds delai_vidange_total{2000};
};

// The defaults, with the cap lowered so that each connection (and its call to the game) has two
// descriptors within `limite_descripteurs`, less a reserve for the rest of the program.
LimitesRelais limites_par_defaut(std::optional<std::uint64_t> limite_descripteurs);

class Connexions {
  struct Entree {
    std::weak_ptr<SocketBorne> socket;
    bool en_attente = true;  // reading its request or draining: may be cut
    bool coupee = false;
  };

public:
  explicit Connexions(std::size_t max) : max_(max) {}

  // One accepted connection's place; given back when destroyed.
  class Place {
  public:
    Place(Connexions& c, std::list<Entree>::iterator i) : connexions_(&c), entree_(i) {}
    Place(Place&& autre) noexcept : connexions_(autre.connexions_), entree_(autre.entree_) { autre.connexions_ = nullptr; }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    Place& operator=(Place&&) = delete;
    ~Place();
    // Reading or draining (true), or busy with the game and the reply (false).
    void en_attente(bool oui);

  private:
    Connexions* connexions_;
    std::list<Entree>::iterator entree_;
  };

  // Counts a new connection. At the cap, the oldest waiting one is cut first (its wait ends at
  // once, as after a time-out); nothing when every place is busy with a game.
  std::optional<Place> entrer(const std::shared_ptr<SocketBorne>& socket);

  std::size_t ouvertes() const;

private:
  mutable std::mutex mutex_;
  std::size_t max_;
  std::list<Entree> entrees_;  // oldest first
};

}  // namespace vxg::relais

/*
 * Gives each path in use one mutex, found through a shared map guarded by registre_mutex. A
 * constructor counts itself in before it waits, and a destructor counts itself out after
 * unlocking, so an entry outlives all who use it.
 */
#include "telechargement/verrou_chemin.hpp"

#include <map>
#include <memory>
#include <mutex>

namespace vxg::telechargement {

struct VerrouChemin::Entree {
  std::mutex mutex;
  std::size_t usagers = 0;  // holders and waiters; the entry goes when the last one leaves
};

namespace {

std::mutex registre_mutex;
std::map<std::string, std::unique_ptr<VerrouChemin::Entree>>& registre() {
  static std::map<std::string, std::unique_ptr<VerrouChemin::Entree>> r;
  return r;
}

// Relative and absolute spellings, or "a/../b" and "b", give the same key; links are not resolved.
std::string cle_de(const std::filesystem::path& chemin) {
  std::error_code ec;
  auto absolu = std::filesystem::absolute(chemin, ec);
  return (ec ? chemin : absolu).lexically_normal().string();
}

}  // namespace

VerrouChemin::VerrouChemin(const std::filesystem::path& chemin) : cle_(cle_de(chemin)) {
  {
    std::lock_guard garde(registre_mutex);
    auto& entree = registre()[cle_];
    if (!entree) entree = std::make_unique<Entree>();
    ++entree->usagers;
    entree_ = entree.get();
  }
  // Taken outside registre_mutex: waiting with it held would stall other paths and block the
  // holder's destructor, which needs it.
  entree_->mutex.lock();
}

VerrouChemin::~VerrouChemin() {
  entree_->mutex.unlock();
  std::lock_guard garde(registre_mutex);
  if (--entree_->usagers == 0) registre().erase(cle_);
}

}  // namespace vxg::telechargement

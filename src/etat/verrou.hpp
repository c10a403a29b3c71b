#pragma once
// A value behind its own mutex, held only to copy in or out. A holder that fails (throws) while
// holding it breaks it for good, so that a half-changed value is never read again.
#include <expected>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "erreurs/erreurs.hpp"

namespace vxg {

template <class T>
class Verrou {
public:
  Verrou() = default;
  explicit Verrou(T valeur) : valeur_(std::move(valeur)) {}

  // Runs f(T&) under the lock; the broken-lock text when an earlier holder failed.
  template <class F>
  auto avec(F&& f) -> std::expected<std::invoke_result_t<F, T&>, std::string> {
    using R = std::invoke_result_t<F, T&>;
    std::lock_guard garde(mutex_);
    if (casse_) return echec<Erreur::verrou_casse>();
    try {
      if constexpr (std::is_void_v<R>) {
        std::forward<F>(f)(valeur_);
        return {};
      } else {
        return std::forward<F>(f)(valeur_);
      }
    } catch (...) {
      casse_ = true;
      throw;
    }
  }

  std::expected<T, std::string> copie() const {
    std::lock_guard garde(mutex_);
    if (casse_) return echec<Erreur::verrou_casse>();
    return valeur_;
  }

  bool casse() const {
    std::lock_guard garde(mutex_);
    return casse_;
  }

private:
  mutable std::mutex mutex_;
  T valeur_{};
  bool casse_ = false;
};

}  // namespace vxg

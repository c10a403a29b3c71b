#pragma once
// The loopback HTTP client of the relay and of appel_local: 127.0.0.1 only, never a proxy, one
// call per connection, the whole call bounded in time, no header of the program's own beyond what
// the protocol needs (Host, and the framing of a body).
#include <asio/awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vxg::relais {

inline constexpr std::chrono::milliseconds delai_appel_local{4000};  // the whole call
inline constexpr std::size_t taille_max_entetes_reponse = 65536;
inline constexpr std::size_t taille_max_reponse_locale = 16 * 1024 * 1024;  // body bytes kept

struct AppelLocal {
  std::string methode = "GET";
  std::uint16_t port = 0;
  std::string cible = "/";  // path and query
  std::vector<std::pair<std::string, std::string>> entetes;
  std::optional<std::string> corps;
};

struct ReponseLocale {
  int status = 0;
  std::string corps;  // valid UTF-8; empty when the body could not be read
};

// What became of a call: the answer, if one came, and whether the request was written whole. A
// call that was written and got no answer may still have reached the game (a slow or hung game):
// only one that was never written is certainly unseen.
struct IssueLocale {
  std::optional<ReponseLocale> reponse;
  bool envoye = false;
};

class ClientLocal {
public:
  explicit ClientLocal(std::chrono::milliseconds delai = delai_appel_local) : delai_(delai) {}

  // Nothing when no answer came in time (refused, silent, broken before the status line).
  asio::awaitable<std::optional<ReponseLocale>> appeler(const AppelLocal& appel) const;

  // The same call on a private event loop, for callers outside the relay's runtime.
  std::optional<ReponseLocale> appeler_bloquant(const AppelLocal& appel) const;

  // The same calls, telling also whether the request left.
  asio::awaitable<IssueLocale> appeler_suivi(const AppelLocal& appel) const;
  IssueLocale appeler_suivi_bloquant(const AppelLocal& appel) const;

private:
  std::chrono::milliseconds delai_;
};

// The request bytes as sent.
std::string texte_appel(const AppelLocal& appel);

}  // namespace vxg::relais

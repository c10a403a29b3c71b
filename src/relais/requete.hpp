#pragma once
// Reading one HTTP request from a tool, within fixed limits: the relay's own HTTP handling.
#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vxg::relais {

inline constexpr std::size_t capacite_initiale_requete = 2048;
inline constexpr std::size_t taille_lecture = 4096;                  // one read from the connection
inline constexpr std::chrono::milliseconds delai_lecture{5000};      // per read, restarted at each read
inline constexpr std::size_t taille_max_entetes = 65536;             // without the blank line
inline constexpr std::size_t taille_max_corps = 65536;

struct Requete {
  std::string methode;  // as sent, case kept
  std::string cible;    // path and query
  std::vector<std::pair<std::string, std::string>> entetes;  // names trimmed and lowered, values trimmed
  std::string corps;

  // The value of the first header with this (lower-case) name, empty when absent.
  std::string_view entete(std::string_view nom) const;
};

// The header section (without its blank line) read into a request; nothing when the request line
// has fewer than two words.
std::optional<Requete> analyser_entetes(std::string_view section);

// The first content-length: 0 when absent, empty, negative, not a number or too large.
std::uint64_t longueur_annoncee(const Requete& requete);
// The body length to read: the announced one, at most taille_max_corps.
std::size_t longueur_a_lire(const Requete& requete);

struct Lecture {
  std::optional<Requete> requete;  // nothing when no complete request could be read
  bool reste_en_attente = false;   // the tool may still be sending bytes the relay will not read
};

// The request target as path and query. A target without "?" takes its first "&" as the start of
// its query: streamers are told to append "&username=…" or "&combo=1" to every link, and some
// links have no query of their own to append to.
struct CibleDecoupee {
  std::string_view chemin;
  std::string_view requete;  // empty when there is none
};
CibleDecoupee decouper_cible(std::string_view cible);

class SocketBorne;
// Each read within delai_lecture, the whole request before `fin` (a time-out either way).
asio::awaitable<Lecture> lire_requete(SocketBorne& connexion,
                                      std::chrono::steady_clock::time_point fin = std::chrono::steady_clock::time_point::max());

}  // namespace vxg::relais

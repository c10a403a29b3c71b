#pragma once
// The one HTTP client for the service and downloads (libcurl). Every call blocks, may run from any
// thread at the same time as others, and returns its failure as a value.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "etat/config.hpp"
#include "etat/etat.hpp"
#include "http/limiteur_debit.hpp"

namespace vxg {

struct ReponseHttp {
  long status = 0;
  std::string url_finale;                                    // after redirects
  std::vector<std::pair<std::string, std::string>> entetes;  // of the final response, names lower-case
  // First value of a header; the name is compared without regard to case.
  std::optional<std::string> entete(std::string_view nom) const;
  // Content-Length when the server announced it.
  std::optional<std::uint64_t> taille() const;
  // Where a redirect that was not followed leads (absolute), empty otherwise.
  std::string redirection;
};

// Connection time-out of every request; there is no limit on a whole transfer, so that long
// downloads are not cut.
inline constexpr long delai_connexion_secondes = 10;
// A transfer during which no byte moves for this long is given up, so that a server that stops
// sending mid-body never leaves an installation waiting for ever. Long downloads that keep moving
// are not limited.
inline constexpr std::chrono::seconds delai_blocage_defaut{30};
// Redirects followed before the request counts as failed.
inline constexpr long redirections_max = 10;
// The largest body kept in memory (API answers, games.json, the update manifest, signatures): a
// server that sends more is answered with an error, not with the program's memory. Downloads
// stream to a file and have no such limit.
inline constexpr std::size_t taille_max_corps_garde = 8 * 1024 * 1024;

class ClientHttp {
public:
  struct Etat;  // libcurl handles, shared between calls
  explicit ClientHttp(std::unique_ptr<Etat> etat);
  ~ClientHttp();
  ClientHttp(const ClientHttp&) = delete;
  ClientHttp& operator=(const ClientHttp&) = delete;

  // POST with the given header lines ("Nom: valeur"); the whole body. curl's text when no answer.
  // A redirect is followed only within the origin of `url`: the body, which may carry the session
  // token, never goes to another server.
  std::expected<std::pair<ReponseHttp, std::string>, std::string> poster(const std::string& url,
                                                                        const std::string& corps,
                                                                        const std::vector<std::string>& entetes);
  // GET with no header of ours; the whole body.
  std::expected<std::pair<ReponseHttp, std::string>, std::string> obtenir(const std::string& url);
  // GET streamed: `entetes_recus` once with the final response before the first chunk, then
  // `morceau` per chunk; either returns false to abort. Memory stays flat. Paced by the client's
  // limit, when it has one, after each chunk. `entetes` are header lines of the caller's
  // ("Range: bytes=N-" to resume), sent along redirects too.
  std::expected<ReponseHttp, std::string> telecharger(const std::string& url,
                                                      const std::function<bool(const ReponseHttp&)>& entetes_recus,
                                                      const std::function<bool(std::string_view)>& morceau,
                                                      const std::vector<std::string>& entetes = {});

  // The certificate (PEM) that the server at this https origin presents, once the client has
  // verified it as it verifies every request: for a web view that must trust the same server.
  std::expected<std::string, std::string> certificat_serveur(const std::string& origine);

  // Closes the idle connections kept for reuse (transfers under way keep theirs).
  void fermer_connexions();

private:
  std::unique_ptr<Etat> etat_;
};

// Builds the client: system CA store, plus `certificat_ca` when the deployment gives one. An error
// when libcurl cannot be set up (the program then stops with "client http"). With `limite`, every
// streamed download (telecharger) is paced to the rate it gives at the time (see limiteur_debit.hpp).
std::expected<std::shared_ptr<ClientHttp>, std::string> creer_client_http(const Config& config,
                                                                          std::chrono::seconds blocage = delai_blocage_defaut,
                                                                          LimiteurDebit::Source limite = {});

}  // namespace vxg

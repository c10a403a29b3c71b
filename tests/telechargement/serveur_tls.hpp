#pragma once
// An HTTPS server on 127.0.0.1 for download tests, with the local deployment's certificate. Each
// path answers what the test set, including misbehaviours a real server shows: a body cut short,
// a chunked body with a different announced length, a redirect, a slow body.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "etat/config.hpp"

namespace httplib {
class SSLServer;
}

namespace vxg::essai {

struct Reponse {
  int status = 200;
  std::string corps{};
  std::vector<std::pair<std::string, std::string>> entetes{};
  bool sans_longueur = false;                      // chunked, no Content-Length
  std::optional<std::string> longueur_annoncee{};  // a Content-Length sent along a chunked body
  std::optional<std::size_t> coupe_apres{};        // connection closed after so many body bytes
  std::string redirection{};                       // 302 to this address
  std::size_t morceau = 64 * 1024;               // body written in pieces of this size
  int pause_ms = 0;                              // between pieces
  std::optional<std::size_t> muet_apres{};         // after so many body bytes, nothing more is sent
  int muet_ms = 0;                                 // for so long (or until the server stops), then it drops
  // "Range: bytes=N-" answered 206 from N (416 past the end), unless an If-Range differs from
  // `etag`; without it a Range gets the whole body. The settings above then apply to that rest.
  bool plages = false;
  std::string etag{};                              // sent as ETag when set
  std::optional<std::size_t> plage_depuis{};       // a 206 from here, whatever was asked
};

// The range headers of the last GET on a path ("" when absent).
struct EntetesPlage {
  std::string range;
  std::string si_plage;
};

class ServeurTls {
public:
  ServeurTls();
  ~ServeurTls();
  ServeurTls(const ServeurTls&) = delete;
  ServeurTls& operator=(const ServeurTls&) = delete;

  std::uint16_t port() const { return port_; }
  std::string origine() const;  // https://127.0.0.1:<port>
  // Answers GET on `cible` (path and query exactly as requested).
  void servir(const std::string& cible, Reponse reponse);
  // Answers POST on `cible` with this status and JSON text; keeps the bodies received.
  void servir_post(const std::string& cible, int status, const std::string& json);
  std::vector<std::string> corps_recus(const std::string& cible) const;
  int requetes(const std::string& cible) const;
  // Most requests on `cible` being answered at the same moment.
  int simultanees_max(const std::string& cible) const;
  // Body bytes sent for `cible`, all requests together.
  std::size_t octets_envoyes(const std::string& cible) const;
  EntetesPlage derniere_plage(const std::string& cible) const;

private:
  struct Compteurs {
    int total = 0;
    int en_cours = 0;
    int max = 0;
    std::size_t octets = 0;
    EntetesPlage plage;
  };
  std::unique_ptr<httplib::SSLServer> serveur_;
  std::thread fil_;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Reponse> reponses_;
  std::map<std::string, Compteurs> compteurs_;
  std::map<std::string, std::pair<int, std::string>> reponses_post_;
  std::map<std::string, std::vector<std::string>> corps_recus_;
  std::atomic<bool> arret_ = false;
};

// The deployment's CA, which signed the server's certificate.
std::string certificat_ca_local();
// A test configuration: service at `origine`, the given key, the local CA.
Config config_essai(const std::string& origine, const std::string& cle_publique);

}  // namespace vxg::essai

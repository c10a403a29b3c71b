#pragma once
// Who may use the page served on the loopback interface: only the browser window this program
// opened for its user. Any other local program, and any web page in another tab of the same
// browser, reaches 127.0.0.1 too; none of them learns the secrets below.
//
//   1. The address the program opens carries a one-time entry secret (256 bits).
//   2. Its first load is answered with a session cookie (HttpOnly, SameSite=Strict, another 256
//      bits) and a redirect that takes the secret out of the address bar; the secret is spent.
//   3. Every other request needs that cookie, a Host that is exactly 127.0.0.1:<port> (a page
//      after DNS rebinding names its own host), and, unless it only reads (GET, HEAD), an Origin
//      that is the page's own: a cross-site form or a no-cors fetch carries the cookie never
//      (SameSite) and a foreign Origin always.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vxg::shell {

inline constexpr std::string_view nom_cookie = "vxg";
inline constexpr std::string_view chemin_entree = "/_vxg/entree/";

// 32 random bytes from the system's generator, as 64 lower-case hexadecimal digits.
std::string secret_aleatoire();

// Constant time for equal lengths, so that timing tells nothing about a secret.
bool egal_constant(std::string_view a, std::string_view b);

// The value of the cookie `nom` in a Cookie header; nothing when absent.
std::optional<std::string_view> valeur_cookie(std::string_view entete_cookie, std::string_view nom);

struct DemandeAcces {
  std::string_view methode;
  std::string_view hote;     // the Host header
  std::string_view origine;  // the Origin header, empty when absent
  std::string_view cookie;   // the Cookie header, empty when absent
};

class Acces {
public:
  explicit Acces(std::uint16_t port);

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>": the page's own origin.
  const std::string& origine() const { return origine_; }

  // A new one-time entry secret (the first start's, and one per handover); the address to open.
  std::string nouvelle_entree();

  // Spends an entry secret: true once for each secret handed out, false for anything else.
  bool entrer(std::string_view secret);

  // The Set-Cookie header's value that an entry answers with.
  std::string entete_cookie() const;

  // Whether a request other than an entry may run.
  bool autorise(const DemandeAcces& d) const;
  // Whether the Host names this server exactly (also checked on entries).
  bool hote_valide(std::string_view hote) const;

private:
  std::uint16_t port_;
  std::string origine_;
  std::string hote_;
  std::string jeton_;  // the session cookie's value
  mutable std::mutex mutex_;
  std::vector<std::string> entrees_;  // not yet spent
};

}  // namespace vxg::shell

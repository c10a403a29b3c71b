/*
 * Decides which requests may use the local page. An entry secret is stored when its address is
 * made and erased when it is spent; after that, requests are judged against the session token
 * drawn once in the constructor. The mutex covers only the list of pending secrets, since the
 * other fields are not modified after construction.
 */
#include "shell/navigateur/acces.hpp"

#include <array>
#include <cstdlib>
#include <sodium.h>


namespace vxg::shell {

std::string secret_aleatoire() {
  std::array<unsigned char, 32> octets{};
  // sodium_init is idempotent and thread-safe; randombytes_buf also works without it.
  if (sodium_init() < 0) std::abort();  // no usable random source: nothing here may go on without one
  randombytes_buf(octets.data(), octets.size());
  // sodium_bin2hex also writes a terminating zero: 32 bytes need 65 characters, and pop_back
  // leaves the 64 digits.
  std::string hex(octets.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), octets.data(), octets.size());
  hex.pop_back();
  sodium_memzero(octets.data(), octets.size());
  return hex;
}

bool egal_constant(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char d = 0;
  // Differences accumulate without an early exit, so the time spent does not depend on where the
  // first mismatch lies.
  for (std::size_t i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
  return d == 0;
}

// Given "a=1; vxg=abc" and the name "vxg", the first pair is skipped, the space trimmed and "abc"
// returned. A pair without '=' is ignored, and the first match wins. The result is a view into
// `entete`, valid only as long as the header's text.
std::optional<std::string_view> valeur_cookie(std::string_view entete, std::string_view nom) {
  while (!entete.empty()) {
    auto fin = entete.find(';');
    std::string_view paire = entete.substr(0, fin);
    entete = fin == std::string_view::npos ? std::string_view{} : entete.substr(fin + 1);
    while (!paire.empty() && (paire.front() == ' ' || paire.front() == '\t')) paire.remove_prefix(1);
    auto egal = paire.find('=');
    if (egal == std::string_view::npos) continue;
    std::string_view n = paire.substr(0, egal);
    while (!n.empty() && (n.back() == ' ' || n.back() == '\t')) n.remove_suffix(1);
    if (n != nom) continue;
    std::string_view v = paire.substr(egal + 1);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
  }
  return std::nullopt;
}

Acces::Acces(std::uint16_t port)
    : port_(port),
      origine_("http://127.0.0.1:" + std::to_string(port)),
      hote_("127.0.0.1:" + std::to_string(port)),
      jeton_(secret_aleatoire()) {}

std::string Acces::nouvelle_entree() {
  auto secret = secret_aleatoire();
  {
    std::lock_guard garde(mutex_);
    entrees_.push_back(secret);
  }
  return origine_ + std::string(chemin_entree) + secret;
}

bool Acces::entrer(std::string_view secret) {
  std::lock_guard garde(mutex_);
  // Every secret is compared, so that timing does not tell which one nearly matched.
  auto trouvee = entrees_.end();
  for (auto it = entrees_.begin(); it != entrees_.end(); ++it)
    if (egal_constant(*it, secret)) trouvee = it;
  if (trouvee == entrees_.end()) return false;
  // Erased under the same lock as the search, so two simultaneous requests cannot both spend one
  // secret.
  entrees_.erase(trouvee);
  return true;
}

std::string Acces::entete_cookie() const {
  return std::string(nom_cookie) + "=" + jeton_ + "; HttpOnly; SameSite=Strict; Path=/";
}

bool Acces::hote_valide(std::string_view hote) const { return hote == hote_; }

bool Acces::autorise(const DemandeAcces& d) const {
  if (!hote_valide(d.hote)) return false;
  auto valeur = valeur_cookie(d.cookie, nom_cookie);
  if (!valeur || !egal_constant(*valeur, jeton_)) return false;
  if (d.methode == "GET" || d.methode == "HEAD") return true;
  // A missing Origin arrives empty and never equals origine_, so a POST without one is refused
  // even with the right cookie.
  return d.origine == origine_;
}

}  // namespace vxg::shell

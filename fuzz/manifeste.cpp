// The update manifest reader: any text gives a verdict, and an offer is always newer than the
// running version.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/mise_a_jour/manifeste.hpp"
#include "shell/mise_a_jour/version.hpp"

namespace {

// A broken rule aborts, which the fuzzer records as a crash with its input.
void verifier(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  // The same text is read against a low, a middle and a very high running version, so an offer
  // valid for one can be refused for another.
  for (std::string_view courante : {"0.1.1", "0.0.0", "99.0.0-rc.1"}) {
    auto r = vxg::shell::lire_manifeste(texte, courante, vxg::shell::cible_programme);
    // An error and "nothing to offer" are both acceptable verdicts; only an offer has rules to
    // check.
    if (!r || !*r) continue;
    const auto& offre = **r;
    verifier(offre.url.starts_with("https://") && !offre.signature.empty());
    auto ordre = vxg::shell::comparer_versions(offre.version, courante);
    verifier(ordre && *ordre > 0);
  }
  // Version precedence is antisymmetric.
  const auto coupure = texte.find('\n');
  // Without a line feed, `a` is the whole text and `b` falls back to "1.0.0".
  const auto a = texte.substr(0, coupure);
  const auto b = coupure == std::string_view::npos ? std::string_view("1.0.0") : texte.substr(coupure + 1);
  auto ab = vxg::shell::comparer_versions(a, b);
  auto ba = vxg::shell::comparer_versions(b, a);
  // Whether two versions can be compared must not depend on their order.
  verifier(ab.has_value() == ba.has_value());
  if (ab) verifier((*ab > 0) == (*ba < 0) && (*ab == 0) == (*ba == 0));
  return 0;
}

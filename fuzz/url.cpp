// The URL parser: whatever it accepts, its href read back gives the same record and the same href,
// alone and against a base.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "url/url.hpp"

namespace {

void verifier(bool condition) {
  if (!condition) std::abort();
}

void relire(const vxg::url::Url& u) {
  const std::string href = u.href();
  auto relu = vxg::url::analyser(href);
  verifier(relu.has_value());
  verifier(relu->href() == href);
  (void)u.origin();
  (void)u.host();
  (void)u.pathname();
  (void)u.search();
  (void)u.hash();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view entree(reinterpret_cast<const char*>(donnees), taille);
  static const auto base = vxg::url::analyser("https://user:pw@exemple.test:8443/a/b/c?q=1#f");
  static const auto base_opaque = vxg::url::analyser("mailto:x@exemple.test");
  if (auto u = vxg::url::analyser(entree)) relire(*u);
  if (auto u = vxg::url::analyser(entree, &*base)) relire(*u);
  if (auto u = vxg::url::analyser(entree, &*base_opaque)) relire(*u);
  return 0;
}

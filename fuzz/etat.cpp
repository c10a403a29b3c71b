// The readers of the two local files: installes.json (then written back and read again: the same
// map) and session.json. The first byte chooses the file.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "commun/plateforme_test.hpp"
#include "etat/dossiers.hpp"
#include "etat/etat.hpp"
#include "etat/installes.hpp"
#include "etat/session.hpp"

namespace {

// Aborts rather than using assert, so the check also holds in builds with NDEBUG.
void verifier(bool condition) {
  if (!condition) std::abort();
}

// Accepts both letter cases; the cast matters because isxdigit is undefined for negative values.
bool token_hexa(const std::string& t) {
  if (t.size() != 64) return false;
  for (char c : t)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  // Built on the first input and kept for the whole run, so files written for one input are still
  // there for the next.
  static auto* plateforme = new vxg::test::PlateformeTest;
  static auto* app = new vxg::Application{*plateforme, {}, {}};
  if (taille == 0) return 0;
  const std::string texte(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  const auto dossier = vxg::dossier_donnees(*app);
  verifier(dossier.has_value());

  if (donnees[0] & 1) {
    std::filesystem::create_directories(*dossier / "jeux");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(*dossier / "jeux" / "installes.json", std::ios::binary | std::ios::trunc) << texte;
    const auto installes = vxg::lire_installes(*app);
    // Any text must yield a map that can be written, even when the text was malformed.
    verifier(vxg::ecrire_installes(*app, installes).has_value());
    verifier(vxg::lire_installes(*app) == installes);
  } else {
    std::ofstream(*dossier / "session.json", std::ios::binary | std::ios::trunc) << texte;
    vxg::Etat etat;
    const auto token = vxg::lire_session(*app, etat);
    if (token) verifier(token_hexa(*token));
    // Reading must not change the outcome: a second read gives the same token, or again none.
    verifier(vxg::lire_session(*app, etat) == token);
  }
  return 0;
}

// Viewer extraction from what a tool sends (body, content type, user agent), then the query rebuilt
// for the game. The input is cut into its parts at 0xFF 0x00 pairs.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "relais/viewer.hpp"
#include "texte/utf8.hpp"

namespace {

using namespace vxg::relais;

void verifier(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string_view> parties(std::string_view texte, std::size_t combien) {
  std::vector<std::string_view> morceaux;
  while (morceaux.size() + 1 < combien) {
    auto fin = texte.find(std::string_view("\xFF\0", 2));
    if (fin == std::string_view::npos) break;
    morceaux.push_back(texte.substr(0, fin));
    texte.remove_prefix(fin + 2);
  }
  morceaux.push_back(texte);
  morceaux.resize(combien);
  return morceaux;
}

std::size_t caracteres(std::string_view texte) {
  std::size_t n = 0;
  for (unsigned char c : texte) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const auto p = parties(std::string_view(reinterpret_cast<const char*>(donnees), taille), 4);
  const InfosViewer infos = extraire_viewer(p[0], p[1], p[2]);
  verifier(infos.avatar.empty() || infos.avatar.starts_with("https://"));
  (void)est_gabarit(p[0]);
  const std::string propre = nettoyer_pseudo(p[0]);
  // What the relay hands it is valid UTF-8 (the JSON and form readers see to it).
  if (vxg::texte::est_utf8_valide(p[0])) verifier(caracteres(propre) <= longueur_max_pseudo);
  for (unsigned char c : propre) verifier(c >= 0x20 && c != 0x7F);

  for (const char* route : {"action", "roue", "etat"}) {
    const auto r = completer_parametres("kestrad", route, p[3], infos);
    verifier(r.chemin.starts_with(std::string("/") + route));
    verifier(!r.viewer.empty());
  }
  return 0;
}

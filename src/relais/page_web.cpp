/*
 * Tells from the Sec-Fetch headers, whatever their ASCII case, whether a page's markup made a
 * request, and gives its Origin for display.
 */
#include "relais/page_web.hpp"

#include "texte/casse.hpp"

namespace vxg::relais {

bool envoyee_par_page(const Requete& requete) {
  const std::string mode = texte::minuscules_ascii(requete.entete("sec-fetch-mode"));
  const std::string destination = texte::minuscules_ascii(requete.entete("sec-fetch-dest"));
  if (mode == "navigate" || mode == "nested-navigate") return true;
  // An empty destination does not count as a page's.
  return !destination.empty() && destination != "empty";
}

std::string origine_appel(const Requete& requete) { return std::string(requete.entete("origin")); }

}  // namespace vxg::relais

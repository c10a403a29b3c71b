/*
 * Judges a request by its Host header: the value is split into a name and an optional port, the
 * name must be localhost or a loopback address, and the port must hold digits only. One Host entry
 * that fails is enough to refuse the request.
 */
#include "relais/hote.hpp"

#include <asio/ip/address.hpp>
#include <string>

#include "texte/casse.hpp"

namespace vxg::relais {
namespace {

bool port_valide(std::string_view port) {
  // An empty port passes, so "localhost:" is accepted.
  if (port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool hote_local(std::string_view hote) {
  std::string_view nom = hote;
  std::string_view reste;
  if (nom.starts_with('[')) {
    const std::size_t fin = nom.find(']');
    if (fin == std::string_view::npos) return false;
    reste = nom.substr(fin + 1);
    nom = nom.substr(1, fin - 1);
    asio::error_code e;
    const auto adresse = asio::ip::make_address_v6(std::string(nom), e);
    if (e) return false;
    const bool boucle = adresse.is_loopback() || (adresse.is_v4_mapped() &&
                                                  (asio::ip::make_address_v4(asio::ip::v4_mapped, adresse).to_uint() >> 24) == 127);
    if (!boucle) return false;
  } else {
    // The last colon starts the port; one still left in the name means IPv6 without brackets,
    // refused below.
    const std::size_t deux_points = nom.rfind(':');
    if (deux_points != std::string_view::npos) {
      reste = nom.substr(deux_points);
      nom = nom.substr(0, deux_points);
    }
    // Only the names that cannot lead anywhere but this machine: "localhost" and loopback
    // addresses. Any other name may be one that a page's owner points here (DNS rebinding).
    if (nom.empty() || nom.find(':') != std::string_view::npos) return false;
    if (!texte::egal_sans_casse_ascii(nom, "localhost")) {
      asio::error_code e;
      const auto adresse = asio::ip::make_address_v4(std::string(nom), e);
      if (e || (adresse.to_uint() >> 24) != 127) return false;
    }
  }
  if (reste.empty()) return true;
  return reste.front() == ':' && port_valide(reste.substr(1));
}

bool hote_accepte(const Requete& requete) {
  for (const auto& [nom, valeur] : requete.entetes)
    if (nom == "host" && !hote_local(valeur)) return false;
  return true;
}

}  // namespace vxg::relais

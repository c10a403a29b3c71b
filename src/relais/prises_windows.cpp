#include <winsock2.h>

#include <asio/ip/address_v4.hpp>

#include "plateforme/descripteurs.hpp"
#include "relais/delai.hpp"
#include "relais/prises.hpp"

namespace vxg::relais {

using asio::ip::tcp;

namespace {

asio::error_code erreur_winsock() { return asio::error_code(WSAGetLastError(), asio::error::get_system_category()); }

}  // namespace

asio::error_code preparer_ecoute(tcp::acceptor& accepteur) {
  if (auto e = fermer_a_l_exec(accepteur.native_handle())) return e;
  // Here SO_REUSEADDR would let a second program take the port from the first; the exclusive use
  // forbids that, and a listener binds again over lingering connections without it.
  const BOOL oui = TRUE;
  if (::setsockopt(accepteur.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&oui),
                   sizeof oui) != 0)
    return erreur_winsock();
  return {};
}

// The accepted socket takes the listener's non-blocking mode.
asio::error_code prendre(tcp::acceptor& accepteur, tcp::endpoint& pair, PriseNative& prise) {
  int longueur = static_cast<int>(pair.capacity());
  prise = ::accept(accepteur.native_handle(), pair.data(), &longueur);
  if (prise == INVALID_SOCKET) return erreur_winsock();
  pair.resize(static_cast<std::size_t>(longueur));
  if (auto e = fermer_a_l_exec(prise)) {
    ::closesocket(prise);
    return e;
  }
  return {};
}

void fermer_prise(PriseNative prise) { ::closesocket(prise); }

// A refused loopback connection takes about a second here (the system retries the SYN): the wait
// belongs to the event loop, not to its thread.
asio::awaitable<asio::error_code> connecter(tcp::socket& socket, std::uint16_t port) {
  const tcp::endpoint cible(asio::ip::address_v4::loopback(), port);
  auto [erreur] = co_await socket.async_connect(cible, sans_exception);
  co_return erreur;
}

}  // namespace vxg::relais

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

// The wait and the take are one asio accept, on the executor chosen beforehand: under asio's
// completion-port scheduler a wait for readiness on a listener is a zero-byte receive, which a
// listening socket never completes.
asio::awaitable<asio::error_code> accepter_connexion(tcp::acceptor& accepteur,
                                                    const std::function<asio::any_io_executor()>& executeur_pour,
                                                    std::optional<tcp::socket>& socket, tcp::endpoint& pair) {
  socket.emplace(executeur_pour());
  auto [erreur] = co_await accepteur.async_accept(*socket, pair, sans_exception);
  if (!erreur) erreur = fermer_a_l_exec(socket->native_handle());
  if (erreur) socket.reset();
  co_return erreur;
}

// A refused loopback connection takes about a second here (the system retries the SYN): the wait
// belongs to the event loop, not to its thread.
asio::awaitable<asio::error_code> connecter(tcp::socket& socket, std::uint16_t port) {
  const tcp::endpoint cible(asio::ip::address_v4::loopback(), port);
  auto [erreur] = co_await socket.async_connect(cible, sans_exception);
  co_return erreur;
}

}  // namespace vxg::relais

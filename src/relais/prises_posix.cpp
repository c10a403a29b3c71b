#include <sys/socket.h>
#include <unistd.h>

#include <asio/ip/address_v4.hpp>
#include <cerrno>

#include "plateforme/descripteurs.hpp"
#include "relais/delai.hpp"
#include "relais/prises.hpp"

namespace vxg::relais {

using asio::ip::tcp;

asio::error_code preparer_ecoute(tcp::acceptor& accepteur) {
  if (auto e = fermer_a_l_exec(accepteur.native_handle())) return e;
  // On this system it never lets two programs listen on one port.
  asio::error_code erreur;
  accepteur.set_option(tcp::acceptor::reuse_address(true), erreur);
  return erreur;
}

namespace {

// Close-on-exec and non-blocking at once: asio's accept would need three more system calls for the
// same.
asio::error_code prendre(tcp::acceptor& accepteur, tcp::endpoint& pair, int& prise) {
  auto longueur = static_cast<socklen_t>(pair.capacity());
  prise = ::accept4(accepteur.native_handle(), pair.data(), &longueur, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (prise < 0) return asio::error_code(errno, asio::error::get_system_category());
  pair.resize(longueur);
  return {};
}

}  // namespace

// The listener is non-blocking: the connection is taken at once when one is pending, and the
// reactor waits only when none is.
asio::awaitable<asio::error_code> accepter_connexion(tcp::acceptor& accepteur,
                                                    const std::function<asio::any_io_executor()>& executeur_pour,
                                                    std::optional<tcp::socket>& socket, tcp::endpoint& pair) {
  while (true) {
    int prise = -1;
    asio::error_code erreur = prendre(accepteur, pair, prise);
    if (erreur == asio::error::would_block || erreur == asio::error::try_again) {
      auto [attente] = co_await accepteur.async_wait(tcp::acceptor::wait_read, sans_exception);
      if (attente) co_return attente;
      continue;
    }
    if (erreur) co_return erreur;
    socket.emplace(executeur_pour());
    socket->assign(pair.protocol(), prise, erreur);
    if (erreur) {
      socket.reset();
      ::close(prise);
    }
    co_return erreur;
  }
}

namespace {

// On the loopback interface the handshake is over by the time connect() returns, although a
// non-blocking connect reports it as in progress: the request is written at once, and the reactor
// waits for the socket only when the system says it is not writable yet.
asio::error_code connecter_sur_le_champ(tcp::socket& socket, std::uint16_t port) {
  const tcp::endpoint cible(asio::ip::address_v4::loopback(), port);
  // Close-on-exec and non-blocking from its creation: no further call to set either.
  const int descripteur = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (descripteur < 0) return asio::error_code(errno, asio::error::get_system_category());
  asio::error_code e;
  socket.assign(cible.protocol(), descripteur, e);
  if (e) {
    ::close(descripteur);
    return e;
  }
  // Tells asio what the socket already is (one call, which its first wait would make anyway).
  socket.non_blocking(true, e);
  if (e) return e;
  if (::connect(socket.native_handle(), cible.data(), static_cast<socklen_t>(cible.size())) == 0 ||
      errno == EINPROGRESS)
    return {};
  return asio::error_code(errno, asio::error::get_system_category());
}

}  // namespace

asio::awaitable<asio::error_code> connecter(tcp::socket& socket, std::uint16_t port) {
  co_return connecter_sur_le_champ(socket, port);
}

}  // namespace vxg::relais

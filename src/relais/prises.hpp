#pragma once
// The relay's socket calls that asio does not make the way the relay needs them, one file per
// system: the listener's options, taking a connection, connecting to a game.
#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>
#include <cstdint>

namespace vxg::relais {

// The system's own socket (asio wraps it in a class of its own on Windows).
using PriseNative = asio::detail::socket_type;

// Before bind: the listener is not inherited by started programs, a restarted program can listen
// again while old connections linger, and two programs never listen on one port.
asio::error_code preparer_ecoute(asio::ip::tcp::acceptor& accepteur);

// One pending connection, not inherited by started programs and non-blocking; would_block when
// none is waiting.
asio::error_code prendre(asio::ip::tcp::acceptor& accepteur, asio::ip::tcp::endpoint& pair, PriseNative& prise);

// Closes a connection taken by `prendre` that no socket owns.
void fermer_prise(PriseNative prise);

// Connects `socket` (closed) to 127.0.0.1:port. Where the system allows it, returns as soon as the
// request can be written, and a refused connection shows as an error of that first write.
asio::awaitable<asio::error_code> connecter(asio::ip::tcp::socket& socket, std::uint16_t port);

}  // namespace vxg::relais

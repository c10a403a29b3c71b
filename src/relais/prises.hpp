#pragma once
// The relay's socket calls that asio does not make the way the relay needs them, one file per
// system: the listener's options, taking a connection, connecting to a game.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <functional>
#include <optional>

namespace vxg::relais {

// Before bind: the listener is not inherited by started programs, a restarted program can listen
// again while old connections linger, and two programs never listen on one port.
asio::error_code preparer_ecoute(asio::ip::tcp::acceptor& accepteur);

// Waits for the next connection and takes it, not inherited by started programs, as a socket of
// the executor that `executeur_pour` returns: asked once the connection is there where the system
// lets the relay wait for it without taking it, before the wait otherwise. Its peer in `pair`.
// The error of the wait or of the take (operation_aborted once the listener is cancelled).
asio::awaitable<asio::error_code> accepter_connexion(asio::ip::tcp::acceptor& accepteur,
                                                    const std::function<asio::any_io_executor()>& executeur_pour,
                                                    std::optional<asio::ip::tcp::socket>& socket,
                                                    asio::ip::tcp::endpoint& pair);

// Connects `socket` (closed) to 127.0.0.1:port. Where the system allows it, returns as soon as the
// request can be written, and a refused connection shows as an error of that first write.
asio::awaitable<asio::error_code> connecter(asio::ip::tcp::socket& socket, std::uint16_t port);

}  // namespace vxg::relais

#pragma once
// One socket wait raced against a timer: every wait on a peer is bounded.
#include <asio/awaitable.hpp>
#include <asio/error.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <utility>

namespace vxg::relais {

inline constexpr auto sans_exception = asio::experimental::as_tuple(asio::use_awaitable);

// One read of at most the buffer's size; asio::error::timed_out when nothing came within `delai`.
inline asio::awaitable<std::pair<asio::error_code, std::size_t>> lire_avec_delai(asio::ip::tcp::socket& socket,
                                                                                 asio::mutable_buffer tampon,
                                                                                 std::chrono::milliseconds delai) {
  using namespace asio::experimental::awaitable_operators;
  asio::steady_timer minuteur(socket.get_executor(), delai);
  auto issue = co_await (socket.async_read_some(tampon, sans_exception) || minuteur.async_wait(sans_exception));
  if (issue.index() == 1) co_return std::pair{asio::error_code(asio::error::timed_out), std::size_t{0}};
  auto [erreur, lus] = std::get<0>(issue);
  co_return std::pair{erreur, lus};
}

}  // namespace vxg::relais

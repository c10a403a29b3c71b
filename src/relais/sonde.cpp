/*
 * Starts a connection attempt on every port at once, with one timer as the common deadline; the
 * handlers share their state without a lock because io.run() runs them all on the calling thread.
 */
#include "relais/sonde.hpp"

#include <asio/io_context.hpp>
#include <asio/ip/address_v4.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <memory>

namespace vxg::relais {

std::vector<bool> ports_joignables(const std::vector<std::uint16_t>& ports, std::chrono::milliseconds delai) {
  std::vector<bool> joignables(ports.size(), false);
  if (ports.empty()) return joignables;
  asio::io_context io;
  std::vector<std::unique_ptr<asio::ip::tcp::socket>> sockets;
  asio::steady_timer fin(io, delai);
  std::size_t restants = ports.size();
  for (std::size_t i = 0; i < ports.size(); ++i) {
    sockets.push_back(std::make_unique<asio::ip::tcp::socket>(io));
    sockets.back()->async_connect({asio::ip::address_v4::loopback(), ports[i]}, [&, i](const asio::error_code& e) {
      joignables[i] = !e;
      // The last attempt to settle cancels the timer, so run() returns without waiting out the
      // delay.
      if (--restants == 0) fin.cancel();
    });
  }
  fin.async_wait([&](const asio::error_code& e) {
    if (e) return;  // every connection settled first
    // Closing aborts the pending attempts; their handlers then get an error, which leaves their
    // answers false.
    for (auto& s : sockets) {
      asio::error_code ignore;
      s->close(ignore);
    }
  });
  io.run();
  for (auto& s : sockets) {
    asio::error_code ignore;
    s->close(ignore);
  }
  return joignables;
}

}  // namespace vxg::relais

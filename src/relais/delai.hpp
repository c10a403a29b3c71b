#pragma once
// Bounded waits on a socket. One timer per socket watches a deadline that the reader moves before
// each wait; moving it later costs nothing (the timer re-arms itself when it fires early), so an
// ordinary exchange sets the timer once and cancels it once.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/error.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

namespace vxg::relais {

inline constexpr auto sans_exception = asio::experimental::as_tuple(asio::use_awaitable);

// The timer's handler may run on another thread than the coroutine that uses the socket: the
// deadline, the timer and the socket's cancel and close are touched under one lock, held for a
// few instructions and never across a wait.
class SocketBorne : public std::enable_shared_from_this<SocketBorne> {
public:
  using Horloge = std::chrono::steady_clock;

  static std::shared_ptr<SocketBorne> creer(asio::ip::tcp::socket socket) {
    return std::shared_ptr<SocketBorne>(new SocketBorne(std::move(socket)));
  }
  static std::shared_ptr<SocketBorne> creer(const asio::any_io_executor& executeur) {
    return creer(asio::ip::tcp::socket(executeur));
  }

  asio::ip::tcp::socket& socket() { return socket_; }

  // Waits started from now on end with operation_aborted once `t` has passed.
  void echeance(Horloge::time_point t) {
    std::lock_guard garde(verrou_);
    if (coupee_ && t != Horloge::time_point::max()) t = Horloge::now();  // the reply may still go out
    echeance_ = t;
    expiree_ = false;
    if (t == Horloge::time_point::max()) return;
    if (!arme_) {
      armer(t);
    } else if (t < minuteur_.expiry()) {
      minuteur_.cancel();  // the aborted wait leaves `arme_` to the new one
      armer(t);
    }
  }
  void delai(std::chrono::milliseconds d) { echeance(Horloge::now() + d); }
  void sans_delai() { echeance(Horloge::time_point::max()); }

  // Cut to make room for another connection: the wait under way and every later one end at once,
  // as after a time-out.
  void couper() {
    std::lock_guard garde(verrou_);
    coupee_ = true;
    expiree_ = true;
    asio::error_code ignore;
    socket_.cancel(ignore);
  }
  bool coupee() const {
    std::lock_guard garde(verrou_);
    return coupee_;
  }

  // The last wait was cut by the deadline.
  bool expiree() const {
    std::lock_guard garde(verrou_);
    return expiree_;
  }

  // Stops the watch and closes the socket.
  void fermer() {
    std::lock_guard garde(verrou_);
    ferme_ = true;
    if (arme_) minuteur_.cancel();
    asio::error_code ignore;
    socket_.close(ignore);
  }

private:
  explicit SocketBorne(asio::ip::tcp::socket socket)
      : socket_(std::move(socket)), minuteur_(socket_.get_executor()) {}

  void armer(Horloge::time_point t) {
    arme_ = true;
    ++generation_;
    minuteur_.expires_at(t);
    minuteur_.async_wait([soi = shared_from_this(), g = generation_](const asio::error_code& e) {
      std::lock_guard garde(soi->verrou_);
      if (g != soi->generation_) return;  // replaced by an earlier deadline
      soi->arme_ = false;
      if (e || soi->ferme_ || soi->echeance_ == Horloge::time_point::max()) return;
      if (Horloge::now() >= soi->echeance_) {
        soi->expiree_ = true;
        asio::error_code ignore;
        soi->socket_.cancel(ignore);
      } else {
        soi->armer(soi->echeance_);  // the deadline moved later meanwhile
      }
    });
  }

  mutable std::mutex verrou_;
  asio::ip::tcp::socket socket_;
  asio::steady_timer minuteur_;
  Horloge::time_point echeance_ = Horloge::time_point::max();
  unsigned generation_ = 0;
  bool arme_ = false;
  bool expiree_ = false;
  bool ferme_ = false;
  bool coupee_ = false;
};

// One read of at most the buffer's size, bounded by `delai`; asio::error::timed_out when the
// deadline cut it (or the connection was cut).
inline asio::awaitable<std::pair<asio::error_code, std::size_t>> lire_avec_delai(SocketBorne& s,
                                                                                 asio::mutable_buffer tampon,
                                                                                 std::chrono::milliseconds delai) {
  if (s.coupee()) co_return std::pair{asio::error_code(asio::error::timed_out), std::size_t{0}};
  s.delai(delai);
  auto [erreur, lus] = co_await s.socket().async_read_some(tampon, sans_exception);
  if (erreur == asio::error::operation_aborted && s.expiree()) erreur = asio::error::timed_out;
  co_return std::pair{erreur, lus};
}

// The same, bounded as well by `fin`, a deadline for a whole exchange.
inline asio::awaitable<std::pair<asio::error_code, std::size_t>> lire_avant(SocketBorne& s, asio::mutable_buffer tampon,
                                                                            std::chrono::milliseconds delai,
                                                                            SocketBorne::Horloge::time_point fin) {
  const auto maintenant = SocketBorne::Horloge::now();
  if (maintenant >= fin) co_return std::pair{asio::error_code(asio::error::timed_out), std::size_t{0}};
  if (fin - maintenant < delai) delai = std::chrono::ceil<std::chrono::milliseconds>(fin - maintenant);
  co_return co_await lire_avec_delai(s, tampon, delai);
}

}  // namespace vxg::relais

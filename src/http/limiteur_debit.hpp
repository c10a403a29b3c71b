#pragma once
// Paces the client's streamed downloads to a limit that may change at any moment (a game starting
// or ending). One limiter for the whole client: concurrent downloads share the limit.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace vxg {

// How often the limit's source is asked at most: it may ask the system about processes.
inline constexpr std::chrono::milliseconds intervalle_lecture_limite{1000};
// The longest single sleep: a limit lifted meanwhile is noticed this soon after its next reading.
inline constexpr std::chrono::milliseconds tranche_attente_limite{200};

class LimiteurDebit {
public:
  using Horloge = std::chrono::steady_clock;
  // Bytes per second, or nothing when downloads may go at full speed. Never called under a lock.
  using Source = std::function<std::optional<std::uint64_t>()>;

  explicit LimiteurDebit(Source source) : source_(std::move(source)) {}

  // After a chunk of `octets` arrived: returns once the transfer may read on. Sleeps without
  // holding any lock, in slices, and stops waiting as soon as the limit is lifted.
  void payer(std::size_t octets);

  // The next chunk asks the source again: a new download does not go on a reading made before it
  // (a game started just before would otherwise be noticed only after a second of full speed).
  void relire();

  // The pacing itself: when the transfer that received `octets` at `maintenant` may go on under
  // `debit` bytes per second, the chunks of every transfer being lined up one after the other.
  // Without a limit, now, and the line is forgotten.
  Horloge::time_point reserver(Horloge::time_point maintenant, std::size_t octets, std::optional<std::uint64_t> debit);

private:
  std::optional<std::uint64_t> limite(Horloge::time_point maintenant);

  Source source_;
  std::mutex mutex_;
  Horloge::time_point libre_{};  // when the line of reserved chunks ends
  std::optional<std::uint64_t> limite_lue_;
  std::optional<Horloge::time_point> lue_a_;
};

}  // namespace vxg

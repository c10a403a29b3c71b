#pragma once
// Whether games listen on their loopback ports: a bare connection, closed at once, so that no
// route of the game runs.
#include <chrono>
#include <cstdint>
#include <vector>

namespace vxg::relais {

// Long enough for a loopback connection to be taken; a refused one ends sooner on most systems,
// and on the others the wait simply runs out.
inline constexpr std::chrono::milliseconds delai_sonde{500};

// One answer per port, in the same order; all the ports are tried at once.
std::vector<bool> ports_joignables(const std::vector<std::uint16_t>& ports,
                                   std::chrono::milliseconds delai = delai_sonde);

}  // namespace vxg::relais

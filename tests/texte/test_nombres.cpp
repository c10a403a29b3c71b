/*
 * Checks that a decimal length is accepted only when the whole text is ASCII digits and the value
 * fits in 64 bits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "texte/nombres.hpp"

namespace vxg::texte {
namespace {

// The maximum ends in 5. The text ending in 616 overflows only on its last digit, the one ending
// in 620 already exceeds a tenth of the maximum before it, so both overflow checks are exercised.
TEST(Nombres, LongueurDecimaleStricte) {
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  const std::pair<std::string_view, std::optional<std::uint64_t>> table[] = {
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {"18446744073709551615", max},
      {"000000000000000000000018446744073709551615", max},  // leading zeros are not an overflow
      {"18446744073709551616", std::nullopt},
      {"18446744073709551620", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+5", std::nullopt},
      {"-5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"12a", std::nullopt},
      {"1,5", std::nullopt},
      {"\xEF\xBC\x95", std::nullopt},  // a full-width digit
  };
  for (const auto& [texte, attendu] : table) EXPECT_EQ(longueur_decimale(texte), attendu) << texte;
}

}  // namespace
}  // namespace vxg::texte

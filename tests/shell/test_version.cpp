/*
 * Pins down how comparer_versions orders version strings: -1, 0 or 1 for readable ones, an error
 * quoting the text for the others. Results are compared directly with integers, so an unexpected
 * error also fails the check.
 */
#include <gtest/gtest.h>

#include "shell/mise_a_jour/version.hpp"

namespace vxg::shell {
namespace {

TEST(Version, PrecedenceInAscendingOrder) {
  // Each version ranks strictly below the next one.
  const char* ordre[] = {"0.1.0",        "0.1.1-alpha",   "0.1.1-alpha.1", "0.1.1-alpha.beta", "0.1.1-beta",
                         "0.1.1-beta.2", "0.1.1-beta.11", "0.1.1-rc.1",    "0.1.1",            "0.1.2",
                         "0.1.10",       "0.2.0",         "1.0.0",         "1.9.0",            "1.10.0",
                         "2.0.0"};
  // Neighbours are compared in both directions. The pair beta.2 and beta.11 catches a comparison
  // of numbers as text, which would reverse them.
  for (std::size_t i = 0; i + 1 < std::size(ordre); ++i) {
    EXPECT_EQ(comparer_versions(ordre[i], ordre[i + 1]), -1) << ordre[i] << " < " << ordre[i + 1];
    EXPECT_EQ(comparer_versions(ordre[i + 1], ordre[i]), 1) << ordre[i + 1] << " > " << ordre[i];
  }
}

TEST(Version, BuildMetadataIsIgnored) {
  EXPECT_EQ(comparer_versions("0.1.1+linux.5", "0.1.1"), 0);
  EXPECT_EQ(comparer_versions("0.2.0-rc.1+abc", "0.2.0-rc.1"), 0);
}

TEST(Version, MalformedVersionsAreErrorsNamingThem) {
  for (const char* v : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "v1.2.3", "1.2.3-", "1.2.3-01", "1.2.3-a..b",
                        "1.2.3+", "1.2.x", " 1.2.3", "1.2.3-é", "99999999999999999999.0.0"}) {
    // The second argument is well formed, so the error can only concern v. The last entry is too
    // large for 64 bits.
    auto r = comparer_versions(v, "0.1.1");
    ASSERT_FALSE(r) << v;
    EXPECT_EQ(r.error(), std::string("version illisible : ") + v);
  }
}

}  // namespace
}  // namespace vxg::shell

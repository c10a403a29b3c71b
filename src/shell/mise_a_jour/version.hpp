#pragma once
#include <expected>
#include <string>
#include <string_view>

namespace vxg::shell {

// Semantic-version precedence: negative, zero or positive as `a` is older than, as recent as or
// newer than `b`; build metadata is ignored. An error names the version that is not one.
std::expected<int, std::string> comparer_versions(std::string_view a, std::string_view b);

}  // namespace vxg::shell

/*
 * Passes arguments through unchanged and leaves the standard streams alone.
 */
#include "plateforme/console.hpp"

namespace vxg {

std::vector<std::string> arguments_programme(int argc, char** argv) { return {argv, argv + argc}; }

void flux_standard_binaires() {}

}  // namespace vxg

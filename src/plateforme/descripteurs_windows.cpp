/*
 * Clears the handle's inherit flag; the mask leaves its other flags as they are.
 */
#include <windows.h>

#include "plateforme/descripteurs.hpp"

namespace vxg {

std::error_code fermer_a_l_exec(std::intptr_t descripteur) {
  if (SetHandleInformation(reinterpret_cast<HANDLE>(descripteur), HANDLE_FLAG_INHERIT, 0)) return {};
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

}  // namespace vxg

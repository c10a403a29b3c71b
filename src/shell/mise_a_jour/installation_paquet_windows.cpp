#include <windows.h>

#include <atomic>
#include <string>

#include "shell/mise_a_jour/installation_paquet.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;
namespace {

// Rights on Windows come from access lists that no mode bit tells: trying to create a file beside
// the program is the one answer that holds (Program Files refuses it without elevation).
bool dossier_inscriptible(const fs::path& executable) {
  static std::atomic<unsigned> compteur{0};
  const fs::path essai = executable.parent_path() /
      (L".vexora-essai-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(compteur++));
  HANDLE h = CreateFileW(essai.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

}  // namespace

// No package database on Windows: an installer that put the program where the user cannot write
// is the case the folder check covers.
FaitsInstallation lire_faits_installation(const fs::path& executable) {
  return {.installe_par_paquet = false, .dossier_inscriptible = dossier_inscriptible(executable)};
}

}  // namespace vxg::shell

#pragma once
// The update manifest the service publishes at origin + "/games-launcher/latest.json".
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "version_programme.hpp"

namespace vxg::shell {

inline constexpr std::string_view chemin_manifeste = "/games-launcher/latest.json";

struct MiseAJourOfferte {
  std::string version;
  std::string notes;
  std::string date;
  std::string url;        // the new program's address (https)
  std::string signature;  // its minisign signature, as the manifest gives it
};

// Nothing when the manifest offers no version newer than `version_courante`; the entry of
// `cible` under "platforms", else the manifest's own url and signature.
std::expected<std::optional<MiseAJourOfferte>, std::string> lire_manifeste(std::string_view texte,
                                                                           std::string_view version_courante,
                                                                           std::string_view cible);

}  // namespace vxg::shell

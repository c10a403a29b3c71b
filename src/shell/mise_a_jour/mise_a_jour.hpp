#pragma once
// The self-updater: the manifest under the service origin, the new version downloaded, verified
// with the deployment's minisign key (the one that verifies games) and put in place: on Linux the
// new program itself, on Windows its installer (see remplacement.hpp).
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "etat/config.hpp"
#include "shell/mise_a_jour/manifeste.hpp"

namespace vxg {
class ClientHttp;
}

namespace vxg::shell {

// Reads origin + "/games-launcher/latest.json"; nothing when no newer version is offered.
std::expected<std::optional<MiseAJourOfferte>, std::string> chercher_mise_a_jour(ClientHttp& client,
                                                                                const Config& config);

using RappelProgres = std::function<void(std::uint64_t recu, std::optional<std::uint64_t> total)>;

// Downloads the offer next to `executable`, checks its signature and puts it in place
// (mettre_en_place: replaces `executable` on Linux; on Windows keeps the installer, which
// demarrer_installeur then starts). On any failure the running program's file is left as it was
// and nothing else remains; a copy this user may not replace (see installation_paquet.hpp) is
// refused before any download.
std::expected<void, std::string> installer_mise_a_jour(ClientHttp& client, const Config& config,
                                                       const MiseAJourOfferte& offre,
                                                       const std::filesystem::path& executable,
                                                       const RappelProgres& progres);

}  // namespace vxg::shell

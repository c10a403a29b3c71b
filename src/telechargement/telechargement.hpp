#pragma once
// The installation routine shared by games and packs: origin check, signature, streamed download
// into the staging folder with progress, size and signature checks, then extraction and swap.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "etat/config.hpp"
#include "http/client_http.hpp"

namespace vxg {

// Called with the bytes received so far and the announced size (none when the server gave none).
using RapportProgres = std::function<void(std::uint64_t recu, std::optional<std::uint64_t> total)>;

// Progress reports while the body arrives are at least this far apart; a final one always follows.
inline constexpr std::int64_t intervalle_progres_ms = 100;

// staging / "<last name of destination>.zip.part" ("archive" when the destination has no name).
std::filesystem::path chemin_temporaire(const std::filesystem::path& staging, const std::filesystem::path& destination);

// Blocking; returns the user's French text on failure. Two calls whose temporary paths are equal
// run one after the other. The destination is touched only after the signature held. A body cut
// while it came leaves its part in the staging folder, which the next call for the same signed
// file continues (telechargement/reprise.hpp); every other failure leaves no part behind.
std::expected<void, std::string> installer_archive(ClientHttp& client, const Config& config, const std::string& url,
                                                   const std::filesystem::path& staging,
                                                   const std::filesystem::path& destination,
                                                   const RapportProgres& progres);

}  // namespace vxg

#pragma once
// What lets a cut download continue where it stopped: the kept ".zip.part" and, beside it, a small
// record of which signed file it is the beginning of and the server's validator to ask the rest
// with. Nothing here is trusted for good: the signature over the whole file has the last word.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "http/client_http.hpp"
#include "telechargement/minisign.hpp"

namespace vxg::telechargement {

// A kept part last written longer ago than this starts over (and is removed).
inline constexpr std::chrono::hours age_max_partiel{24 * 7};
// A record larger than this is not one of ours.
inline constexpr std::uintmax_t taille_max_fiche = 16 * 1024;

struct FicheReprise {
  std::string signature;                  // identite_signature() of the file being received
  std::optional<std::string> validateur;  // what If-Range carries: a strong ETag, else Last-Modified
  std::optional<std::uint64_t> total;     // the whole file's size, when the server announced it
};

// The record beside a temporary file: its name followed by ".reprise".
std::filesystem::path chemin_fiche(const std::filesystem::path& temporaire);

// Which file a signature judges: its algorithm, key identifier and signature, in hexadecimal. Two
// archives with the same identity are the same bytes; another version of a game has another one,
// whatever address it comes from.
std::string identite_signature(const SignatureMinisign& signature);

// Written whole or not at all; the system's text on failure.
std::expected<void, std::string> ecrire_fiche(const std::filesystem::path& temporaire, const FicheReprise& fiche);
// Nothing when there is no record, or when it is not one this program wrote.
std::optional<FicheReprise> lire_fiche(const std::filesystem::path& temporaire);

// The validator a later request may put in If-Range: the ETag when it is a strong one, else the
// Last-Modified date; nothing when the server gave neither.
std::optional<std::string> validateur(const ReponseHttp& reponse);

struct PlageRecue {
  std::uint64_t debut = 0;
  std::uint64_t fin = 0;  // last byte, included
  std::uint64_t total = 0;
};
// A Content-Range value "bytes A-B/T" with A <= B < T; nothing for anything else ("*" totals too).
std::optional<PlageRecue> lire_plage(std::string_view content_range);

// Removes a part and its record: the record first, so that a stop in between leaves a part that is
// never continued. A folder at either name is not ours to remove.
void oublier_partiel(const std::filesystem::path& temporaire);

struct Partiel {
  std::uint64_t taille = 0;
  FicheReprise fiche;
};
// The kept part that the download of the file with this signature identity may continue: a plain
// file of at least one byte and fewer than the recorded total, written within age_max_partiel,
// whose record names the same identity. Anything else at that name is removed, and nothing is
// returned.
std::optional<Partiel> partiel_a_reprendre(const std::filesystem::path& temporaire, std::string_view identite);

}  // namespace vxg::telechargement

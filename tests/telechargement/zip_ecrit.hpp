#pragma once
// A tiny zip writer for fixtures: it writes exactly what a test asks for, hostile names, wrong
// checksums and any compression method included, which ordinary zip tools refuse to produce.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vxg::essai {

enum class Methode : std::uint16_t { stocke = 0, deflate = 8, bzip2 = 12, lzma = 14, zstd = 93, xz = 95 };

struct EntreeZip {
  std::string nom;                       // bytes as written, NUL or ".." included
  std::string contenu;                   // uncompressed bytes (a link's target for a symbolic link)
  Methode methode = Methode::stocke;
  std::uint32_t mode = 0100644;          // Unix mode with its file type bits
  std::optional<std::uint32_t> crc;      // written instead of the true checksum
};

inline EntreeZip fichier(std::string nom, std::string contenu, std::uint32_t mode = 0100644) {
  return {std::move(nom), std::move(contenu), Methode::stocke, mode, std::nullopt};
}
inline EntreeZip dossier(std::string nom) { return {std::move(nom), "", Methode::stocke, 040755, std::nullopt}; }
inline EntreeZip lien(std::string nom, std::string cible) {
  return {std::move(nom), std::move(cible), Methode::stocke, 0120777, std::nullopt};
}

// Bytes that barely compress, the same for the same seed: archives of a chosen size.
inline std::string octets_varies(std::size_t n, unsigned graine = 1) {
  std::string t(n, '\0');
  std::uint32_t x = graine * 2654435761u;
  for (auto& c : t) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return t;
}

// The archive's bytes.
std::string zip(const std::vector<EntreeZip>& entrees);
void ecrire(const std::filesystem::path& fichier, const std::string& octets);

}  // namespace vxg::essai

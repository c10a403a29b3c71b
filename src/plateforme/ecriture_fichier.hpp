#pragma once
// A file being written: the one place where bytes reach the system's write call, flushed to disk and
// renamed over another. Errors are the system's codes, so that each caller words them its own way.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace vxg {

class EcritureFichier {
public:
  // Creates `chemin` for writing, failing when anything (a link included) already has that name;
  // readable by this user only when `prive` and the system has modes; not inherited by programs
  // started later.
  static std::expected<EcritureFichier, std::error_code> creer(const std::filesystem::path& chemin, bool prive);
  // Takes over a descriptor (a HANDLE on Windows) already open for writing.
  static EcritureFichier prendre(std::intptr_t poignee) { return EcritureFichier(poignee); }

  EcritureFichier(EcritureFichier&& autre) noexcept : poignee_(autre.poignee_) { autre.poignee_ = aucune; }
  EcritureFichier& operator=(EcritureFichier&&) = delete;
  ~EcritureFichier() { (void)fermer(); }

  // Every byte, or the error that stopped it.
  std::error_code ecrire(std::string_view octets);
  // Returns once the bytes are on the disk.
  std::error_code vider();
  // Closing twice does nothing.
  std::error_code fermer();

private:
  static constexpr std::intptr_t aucune = -1;
  explicit EcritureFichier(std::intptr_t poignee) : poignee_(poignee) {}
  std::intptr_t poignee_;
};

// Renames `source` over `cible` in one step (replacing it), returning once the rename is on disk
// where the system offers that.
std::error_code remplacer_fichier(const std::filesystem::path& source, const std::filesystem::path& cible);

}  // namespace vxg

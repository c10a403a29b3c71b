#pragma once
// Build side of the asset table: reads the front end's production build and writes the table's
// generated source. Runs at build time only; the program itself never links it.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vxg::shell {

struct FichierActif {
  std::string chemin;  // "/" + path relative to the folder, with '/' separators
  std::string contenu;
};

// Every regular file under `dossier`, sorted by path.
std::expected<std::vector<FichierActif>, std::string> lire_dossier_actifs(const std::filesystem::path& dossier);

std::expected<std::string, std::string> compresser_brotli(std::string_view donnees);

// Writes `donnees` (the concatenated compressed files) to `binaire` and the table to `source`,
// which embeds `binaire` by its absolute path.
std::expected<void, std::string> ecrire_table_actifs(const std::vector<FichierActif>& fichiers,
                                                     const std::filesystem::path& binaire,
                                                     const std::filesystem::path& source);

}  // namespace vxg::shell

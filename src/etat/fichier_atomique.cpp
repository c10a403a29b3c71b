#include "etat/fichier_atomique.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vxg {

std::expected<std::string, std::string> lire_fichier(const std::filesystem::path& fichier) {
  std::ifstream entree(fichier, std::ios::binary);
  if (!entree) return std::unexpected(std::string(std::strerror(errno)));
  std::ostringstream tampon;
  tampon << entree.rdbuf();
  if (entree.bad()) return std::unexpected(std::string("lecture impossible"));
  return tampon.str();
}

}  // namespace vxg

#include "telechargement/noms_zip.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vxg::telechargement {
namespace {

constexpr std::uint32_t sig_fin = 0x06054b50;
constexpr std::uint32_t sig_localisateur64 = 0x07064b50;
constexpr std::uint32_t sig_fin64 = 0x06064b50;
constexpr std::uint32_t sig_central = 0x02014b50;
constexpr std::size_t taille_fin = 22;
constexpr std::size_t commentaire_max = 0xFFFF;
constexpr std::size_t taille_entete_central = 46;

std::uint64_t lit(const unsigned char* p, int octets) {
  std::uint64_t v = 0;
  for (int i = octets - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool lire_a(int fd, std::uint64_t position, void* tampon, std::size_t n) {
  auto* p = static_cast<char*>(tampon);
  while (n > 0) {
    ssize_t lu = pread(fd, p, n, static_cast<off_t>(position));
    if (lu <= 0) return false;
    p += lu;
    n -= static_cast<std::size_t>(lu);
    position += static_cast<std::uint64_t>(lu);
  }
  return true;
}

std::unexpected<std::string> illisible() { return std::unexpected(std::string("répertoire central illisible")); }

}  // namespace

std::expected<void, std::string> verifier_noms_zip(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(taille_fin)) return illisible();
  auto taille = static_cast<std::uint64_t>(st.st_size);

  // End record: the last signature in the tail that a comment can follow.
  std::size_t queue = static_cast<std::size_t>(std::min<std::uint64_t>(taille, taille_fin + commentaire_max));
  std::vector<unsigned char> fin(queue);
  if (!lire_a(fd, taille - queue, fin.data(), queue)) return illisible();
  std::size_t i = queue - taille_fin + 1;
  bool trouve = false;
  while (i-- > 0)
    if (lit(&fin[i], 4) == sig_fin) {
      trouve = true;
      break;
    }
  if (!trouve) return illisible();
  std::uint64_t position_fin = taille - queue + i;
  std::uint64_t nombre = lit(&fin[i + 10], 2);
  std::uint64_t taille_central = lit(&fin[i + 12], 4);
  // Where the directory really starts, whatever bytes were put before the archive.
  std::uint64_t debut = position_fin >= taille_central ? position_fin - taille_central : 0;

  if (nombre == 0xFFFF || taille_central == 0xFFFFFFFF || lit(&fin[i + 16], 4) == 0xFFFFFFFF) {
    unsigned char loc[20];
    if (position_fin < 20 || !lire_a(fd, position_fin - 20, loc, sizeof loc) || lit(loc, 4) != sig_localisateur64)
      return illisible();
    unsigned char fin64[56];
    if (!lire_a(fd, lit(loc + 8, 8), fin64, sizeof fin64) || lit(fin64, 4) != sig_fin64) return illisible();
    nombre = lit(fin64 + 32, 8);
    debut = lit(fin64 + 48, 8);
  }

  std::vector<unsigned char> nom;
  for (std::uint64_t n = 0; n < nombre; ++n) {
    unsigned char entete[taille_entete_central];
    if (!lire_a(fd, debut, entete, sizeof entete) || lit(entete, 4) != sig_central) return illisible();
    auto longueur_nom = static_cast<std::size_t>(lit(entete + 28, 2));
    nom.resize(longueur_nom);
    if (!lire_a(fd, debut + taille_entete_central, nom.data(), longueur_nom)) return illisible();
    if (longueur_nom > 0 && std::memchr(nom.data(), '\0', longueur_nom) != nullptr)
      return std::unexpected(std::string("nom d'entrée contenant un caractère NUL"));
    debut += taille_entete_central + longueur_nom + lit(entete + 30, 2) + lit(entete + 32, 2);
  }
  return {};
}

}  // namespace vxg::telechargement

/*
 * Checks zip entry names at two levels. One pass walks the central directory straight from the
 * file, looking for NUL bytes in the raw names, since a C string would hide them. The other judges
 * a single decoded name, for bytes and wide characters alike, and touches no file. The directory
 * pass shares the FILE with the zip reader, so it puts the position back afterwards.
 */
#include "telechargement/noms_zip.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "plateforme/fichiers.hpp"

namespace vxg::telechargement {
namespace {

constexpr std::uint32_t sig_fin = 0x06054b50;
constexpr std::uint32_t sig_localisateur64 = 0x07064b50;
constexpr std::uint32_t sig_fin64 = 0x06064b50;
constexpr std::uint32_t sig_central = 0x02014b50;
constexpr std::size_t taille_fin = 22;
constexpr std::size_t commentaire_max = 0xFFFF;
constexpr std::size_t taille_entete_central = 46;

// Little-endian, from the last byte down: 50 4B 01 02 becomes 0x02014b50. At most 8 bytes fit the
// result.
std::uint64_t lit(const unsigned char* p, int octets) {
  std::uint64_t v = 0;
  for (int i = octets - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool lire_a(std::FILE* f, std::uint64_t position, void* tampon, std::size_t n) {
  // The bound keeps the cast from turning a huge offset read from the archive into a negative one.
  // A short read also counts as failure, so callers never see a half-filled buffer.
  if (position > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) || !aller_a(f, static_cast<std::int64_t>(position), SEEK_SET))
    return false;
  return std::fread(tampon, 1, n, f) == n;
}

std::unexpected<std::string> illisible() { return echec<Erreur::repertoire_central>(); }

std::expected<void, std::string> verifier(std::FILE* archive) {
  if (!aller_a(archive, 0, SEEK_END)) return illisible();
  const std::optional<std::uint64_t> fin_fichier = position_fichier(archive);
  if (!fin_fichier || *fin_fichier < taille_fin) return illisible();
  const std::uint64_t taille = *fin_fichier;

  // End record: the last signature in the tail that a comment can follow.
  std::size_t queue = static_cast<std::size_t>(std::min<std::uint64_t>(taille, taille_fin + commentaire_max));
  // At most 22 + 65535 = 65557 bytes, the fixed record plus the longest comment.
  std::vector<unsigned char> fin(queue);
  if (!lire_a(archive, taille - queue, fin.data(), queue)) return illisible();
  // The loop decrements before use, so it starts at queue - 22 and goes down to 0. At least 22
  // bytes thus follow any `i`, which keeps the field reads below in bounds.
  std::size_t i = queue - taille_fin + 1;
  bool trouve = false;
  while (i-- > 0)
    if (lit(&fin[i], 4) == sig_fin) {
      trouve = true;
      break;
    }
  if (!trouve) return illisible();
  // From tail index to file offset: in a 100000-byte file without comment, 100000 - 65557 + 65535
  // = 99978, which is 22 bytes before the end.
  std::uint64_t position_fin = taille - queue + i;
  std::uint64_t nombre = lit(&fin[i + 10], 2);
  std::uint64_t taille_central = lit(&fin[i + 12], 4);
  // Where the directory really starts, whatever bytes were put before the archive.
  std::uint64_t debut = position_fin >= taille_central ? position_fin - taille_central : 0;

  // A field filled with ones means that the real value sits in the zip64 record. Its 20-byte
  // locator lies just before the end record and gives the record's offset at byte 8.
  if (nombre == 0xFFFF || taille_central == 0xFFFFFFFF || lit(&fin[i + 16], 4) == 0xFFFFFFFF) {
    unsigned char loc[20];
    if (position_fin < 20 || !lire_a(archive, position_fin - 20, loc, sizeof loc) || lit(loc, 4) != sig_localisateur64)
      return illisible();
    unsigned char fin64[56];
    if (!lire_a(archive, lit(loc + 8, 8), fin64, sizeof fin64) || lit(fin64, 4) != sig_fin64) return illisible();
    nombre = lit(fin64 + 32, 8);
    debut = lit(fin64 + 48, 8);
  }

  std::vector<unsigned char> nom;
  // `nombre` comes from the file and may be huge, but each turn must read a valid header and moves
  // forward by at least 46 bytes, so the end of the file stops the walk.
  for (std::uint64_t n = 0; n < nombre; ++n) {
    unsigned char entete[taille_entete_central];
    if (!lire_a(archive, debut, entete, sizeof entete) || lit(entete, 4) != sig_central) return illisible();
    auto longueur_nom = static_cast<std::size_t>(lit(entete + 28, 2));
    nom.resize(longueur_nom);
    if (!lire_a(archive, debut + taille_entete_central, nom.data(), longueur_nom)) return illisible();
    // The length is tested first because an empty vector's data() may be null.
    if (longueur_nom > 0 && std::memchr(nom.data(), '\0', longueur_nom) != nullptr)
      return echec<Erreur::nom_nul>();
    // Skips the name, the extra field (length at 30) and the comment (length at 32) to reach the
    // next header.
    debut += taille_entete_central + longueur_nom + lit(entete + 30, 2) + lit(entete + 32, 2);
  }
  return {};
}

// The emptiness test must come first, as front() needs a character. Only a whole ".." step is
// refused: "a/../b" fails, "a..b" passes.
template <class Car>
std::expected<void, std::string> verifier_nom(std::basic_string_view<Car> nom) {
  if (nom.empty()) return echec<Erreur::nom_vide>();
  // The zip reader's own words for the refusals it shares with this check.
  if (nom.front() == Car('/')) return echec<Erreur::chemin_absolu>();
  std::size_t debut = 0;
  // `debut` may equal the size, which substr allows: "a/" yields the steps "a" and "", then stops
  // at 3.
  while (debut <= nom.size()) {
    std::size_t fin = nom.find(Car('/'), debut);
    if (fin == nom.npos) fin = nom.size();
    const auto pas = nom.substr(debut, fin - debut);
    if (pas.size() == 2 && pas[0] == Car('.') && pas[1] == Car('.'))
      return echec<Erreur::chemin_parent>();
    debut = fin + 1;
  }
  if (nom.find(Car('\\')) != nom.npos) return echec<Erreur::nom_barre_inverse>();
  if (nom.find(Car(':')) != nom.npos) return echec<Erreur::nom_deux_points>();
  return {};
}

}  // namespace

std::expected<void, std::string> verifier_noms_zip(std::FILE* archive) {
  const std::optional<std::uint64_t> ici = position_fichier(archive);
  if (!ici) return illisible();
  auto resultat = verifier(archive);
  // Restored even when the check failed, and before its result is returned: deballer calls this
  // between reading the first header and its data, and the reader expects the file where it left
  // it.
  if (!aller_a(archive, static_cast<std::int64_t>(*ici), SEEK_SET)) return illisible();
  return resultat;
}

// deballer passes a native path string, so the platform's path character type picks the overload.
std::expected<void, std::string> verifier_nom_entree(std::string_view nom) { return verifier_nom(nom); }
std::expected<void, std::string> verifier_nom_entree(std::wstring_view nom) { return verifier_nom(nom); }

}  // namespace vxg::telechargement

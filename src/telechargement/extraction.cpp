#include "telechargement/extraction.hpp"

#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "telechargement/dossier_de_travail.hpp"
#include "telechargement/noms_zip.hpp"

namespace fs = std::filesystem;

namespace vxg {
namespace {

// Size of the reads that the zip reader asks of the archive file.
constexpr std::size_t taille_bloc_lecture = 1 << 16;

struct LibereLecture {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct LibereEcriture {
  void operator()(archive* a) const { archive_write_free(a); }
};

std::unexpected<std::string> impossible(archive* a) {
  const char* e = archive_error_string(a);
  return std::unexpected(std::string(prefixe_extraction_impossible) + (e != nullptr ? e : "erreur inconnue"));
}

// A failed write (a full disk) says why: the writer's own text alone is only "Write failed".
std::unexpected<std::string> ecriture_impossible(archive* a) {
  const char* e = archive_error_string(a);
  std::string texte = e != nullptr ? e : "erreur inconnue";
  if (archive_errno(a) != 0) texte += std::string(" : ") + std::strerror(archive_errno(a));
  return std::unexpected(std::string(prefixe_extraction_impossible) + texte);
}

std::unexpected<std::string> impossible(const std::string& raison) {
  return std::unexpected(std::string(prefixe_extraction_impossible) + raison);
}

bool dedans(const fs::path& chemin, const fs::path& dossier) {
  auto relatif = chemin.lexically_normal().lexically_relative(dossier);
  return !relatif.empty() && *relatif.begin() != "..";
}

// A symbolic link may point anywhere inside the folder, never outside: the game's executable is
// searched through links, and what lies outside is none of the game's business.
std::expected<void, std::string> liens_internes(const std::vector<std::string>& liens) {
  std::error_code ec;
  const fs::path base = fs::canonical(".", ec);
  if (ec) return impossible(ec.message());
  for (const auto& nom : liens) {
    fs::path lien(nom);
    auto cible = fs::read_symlink(lien, ec);
    if (ec) return impossible(ec.message());
    if (cible.is_absolute()) return impossible("lien symbolique hors du dossier : " + nom);
    auto resolu = fs::weakly_canonical(base / lien.parent_path() / cible, ec);
    if (ec || !dedans(resolu, base)) return impossible("lien symbolique hors du dossier : " + nom);
    // A link to a folder that holds it would make every walk of the game folder endless.
    if (fs::is_directory(resolu, ec) && dedans(base / lien.parent_path(), resolu))
      return impossible("lien symbolique en boucle : " + nom);
  }
  return {};
}

// Steps of the unpacking proper, run with the working folder set to D.nouveau so that the entries'
// own relative names are what the secure flags judge.
std::expected<void, std::string> deballer(int fd) {
  std::unique_ptr<archive, LibereLecture> lecture(archive_read_new());
  std::unique_ptr<archive, LibereEcriture> ecriture(archive_write_disk_new());
  if (!lecture || !ecriture) return impossible(std::string(std::strerror(ENOMEM)));
  archive_read_support_format_zip_seekable(lecture.get());
  archive_write_disk_set_options(ecriture.get(), drapeaux_extraction);

  archive_entry* entree = nullptr;
  if (archive_read_open_fd(lecture.get(), fd, taille_bloc_lecture) != ARCHIVE_OK)
    return std::unexpected(std::string(texte_archive_corrompue));
  int r = archive_read_next_header(lecture.get(), &entree);
  if (r < ARCHIVE_WARN) return std::unexpected(std::string(texte_archive_corrompue));
  if (auto noms = telechargement::verifier_noms_zip(fd); !noms) return impossible(noms.error());

  std::vector<std::string> liens;
  while (r != ARCHIVE_EOF) {
    // Files, folders and links only: a game never ships device nodes or pipes.
    const auto type = archive_entry_filetype(entree);
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
      return impossible(std::string("type d'entrée refusé : ") + archive_entry_pathname(entree));
    if (archive_write_header(ecriture.get(), entree) < ARCHIVE_WARN) return impossible(ecriture.get());
    const void* bloc = nullptr;
    std::size_t taille = 0;
    la_int64_t position = 0;
    // Anything but a clean end (a checksum mismatch is only a warning to the reader) fails.
    // The disk writer reports a failed write (a full disk) as a mere warning: any warning fails.
    while ((r = archive_read_data_block(lecture.get(), &bloc, &taille, &position)) == ARCHIVE_OK)
      if (archive_write_data_block(ecriture.get(), bloc, taille, position) < ARCHIVE_OK)
        return ecriture_impossible(ecriture.get());
    if (r != ARCHIVE_EOF) return impossible(lecture.get());
    if (archive_write_finish_entry(ecriture.get()) < ARCHIVE_WARN) return impossible(ecriture.get());
    if (type == AE_IFLNK) liens.emplace_back(archive_entry_pathname(entree));
    r = archive_read_next_header(lecture.get(), &entree);
    if (r < ARCHIVE_WARN) return impossible(lecture.get());
  }
  if (archive_write_close(ecriture.get()) < ARCHIVE_WARN) return impossible(ecriture.get());
  return liens_internes(liens);
}

void supprimer(const fs::path& dossier) {
  std::error_code ec;
  fs::remove_all(dossier, ec);
}

}  // namespace

fs::path dossier_voisin(const fs::path& dossier, std::string_view suffixe) {
  auto texte = dossier.native();
  while (texte.size() > 1 && texte.back() == '/') texte.pop_back();
  return fs::path(texte + std::string(suffixe));
}

std::expected<void, std::string> extraire_archive(const fs::path& archive, const fs::path& destination) {
  const fs::path nouveau = dossier_voisin(destination, ".nouveau");
  const fs::path ancien = dossier_voisin(destination, ".ancien");
  std::error_code ec;

  supprimer(nouveau);
  fs::create_directories(nouveau, ec);
  if (ec) return std::unexpected(ec.message());

  int fd = open(archive.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    supprimer(nouveau);
    return std::unexpected(std::string(std::strerror(e)));
  }
  std::expected<void, std::string> deballe;
  try {
    deballe = telechargement::dans_dossier(nouveau, [fd] { return deballer(fd); });
  } catch (...) {
    close(fd);
    supprimer(nouveau);
    throw;
  }
  close(fd);
  if (!deballe) {
    supprimer(nouveau);
    return deballe;
  }

  if (fs::exists(destination, ec)) {
    supprimer(ancien);
    fs::rename(destination, ancien, ec);
    if (ec) {
      supprimer(nouveau);
      return std::unexpected(std::string(texte_mise_a_jour_impossible));
    }
  }
  fs::rename(nouveau, destination, ec);
  if (!ec) {
    supprimer(ancien);
    return {};
  }
  std::error_code ignore;
  if (fs::exists(ancien, ignore)) fs::rename(ancien, destination, ignore);
  supprimer(nouveau);
  return std::unexpected(std::string(prefixe_installation_impossible) + ec.message());
}

}  // namespace vxg

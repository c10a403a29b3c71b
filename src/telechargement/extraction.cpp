#include "telechargement/extraction.hpp"

#include <archive_entry.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "plateforme/fichiers.hpp"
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

std::string raison_de(archive* a) {
  const char* e = archive_error_string(a);
  return e != nullptr ? std::string(e) : texte_de<Erreur::erreur_inconnue>();
}

std::unexpected<std::string> impossible(archive* a) { return echec<Erreur::extraction>(raison_de(a)); }

// A failed write (a full disk) says why: the writer's own text alone is only "Write failed".
std::unexpected<std::string> ecriture_impossible(archive* a) {
  if (archive_errno(a) == 0) return impossible(a);
  return echec<Erreur::extraction_cause>(raison_de(a), texte_errno(archive_errno(a)));
}

// The zip reader reads the archive through these, so that the file is opened by the program's own
// means (a wide path on Windows, not inherited by programs started meanwhile).
struct Source {
  std::FILE* fichier;
  std::vector<char> tampon = std::vector<char>(taille_bloc_lecture);
};

la_ssize_t lire(archive* a, void* donnees, const void** bloc) {
  auto* s = static_cast<Source*>(donnees);
  const std::size_t n = std::fread(s->tampon.data(), 1, s->tampon.size(), s->fichier);
  if (n == 0 && std::ferror(s->fichier)) {
    archive_set_error(a, errno, "%s", entree(Erreur::lecture_archive).texte.data());
    return ARCHIVE_FATAL;
  }
  *bloc = s->tampon.data();
  return static_cast<la_ssize_t>(n);
}

la_int64_t chercher(archive*, void* donnees, la_int64_t decalage, int origine) {
  auto* s = static_cast<Source*>(donnees);
  if (!aller_a(s->fichier, decalage, origine)) return ARCHIVE_FATAL;
  const auto p = position_fichier(s->fichier);
  return p ? static_cast<la_int64_t>(*p) : ARCHIVE_FATAL;
}

la_int64_t sauter(archive*, void* donnees, la_int64_t n) {
  auto* s = static_cast<Source*>(donnees);
  return aller_a(s->fichier, n, SEEK_CUR) ? n : 0;
}

// The entry's name in the system's own path encoding: bytes here, UTF-16 on Windows. The type of a
// native path picks the overload.
[[maybe_unused]] const char* nom_natif(archive_entry* e, char) { return archive_entry_pathname(e); }
[[maybe_unused]] const wchar_t* nom_natif(archive_entry* e, wchar_t) { return archive_entry_pathname_w(e); }
[[maybe_unused]] void poser_chemin(archive_entry* e, const std::string& chemin) {
  archive_entry_set_pathname(e, chemin.c_str());
}
[[maybe_unused]] void poser_chemin(archive_entry* e, const std::wstring& chemin) {
  archive_entry_copy_pathname_w(e, chemin.c_str());
}

bool dedans(const fs::path& chemin, const fs::path& dossier) {
  auto relatif = chemin.lexically_normal().lexically_relative(dossier);
  return !relatif.empty() && *relatif.begin() != "..";
}

// Whether a step of `nom` below `base`, the last one included, is a symbolic link on disk. The
// disk, not the names of the links written so far, has the last word: it folds letter case where
// the file system does.
bool passe_par_un_lien(const fs::path& base, const fs::path& nom) {
  fs::path chemin = base;
  for (const auto& pas : nom) {
    if (pas.empty() || pas == ".") continue;
    chemin /= pas;
    std::error_code ec;
    const auto etat = fs::symlink_status(chemin, ec);
    if (ec || etat.type() == fs::file_type::not_found) return false;
    if (etat.type() == fs::file_type::symlink) return true;
  }
  return false;
}

// A symbolic link may point anywhere inside the folder, never outside: the game's executable is
// searched through links, and what lies outside is none of the game's business.
std::expected<void, std::string> liens_internes(const fs::path& dossier, const std::vector<fs::path>& liens) {
  std::error_code ec;
  const fs::path base = fs::canonical(dossier, ec);
  if (ec) return echec<Erreur::extraction>(texte_erreur(ec));
  for (const auto& lien : liens) {
    const std::string nom = texte_chemin(lien);
    auto cible = fs::read_symlink(base / lien, ec);
    if (ec) return echec<Erreur::extraction>(texte_erreur(ec));
    if (cible.is_absolute() || cible.has_root_path()) return echec<Erreur::extraction>(texte_de<Erreur::lien_dehors>(nom));
    auto resolu = fs::weakly_canonical(base / lien.parent_path() / cible, ec);
    if (ec || !dedans(resolu, base)) return echec<Erreur::extraction>(texte_de<Erreur::lien_dehors>(nom));
    // A link to a folder that holds it would make every walk of the game folder endless.
    if (fs::is_directory(resolu, ec) && dedans(base / lien.parent_path(), resolu))
      return echec<Erreur::extraction>(texte_de<Erreur::lien_boucle>(nom));
  }
  return {};
}

// Unpacks into `dossier` (absolute), each entry written at its own absolute path below it.
std::expected<void, std::string> deballer(std::FILE* fichier, const fs::path& dossier) {
  std::unique_ptr<archive, LibereLecture> lecture(archive_read_new());
  std::unique_ptr<archive, LibereEcriture> ecriture(archive_write_disk_new());
  if (!lecture || !ecriture) return echec<Erreur::extraction>(texte_errno(ENOMEM));
  archive_read_support_format_zip_seekable(lecture.get());
  archive_write_disk_set_options(ecriture.get(), drapeaux_extraction);

  Source source{fichier};
  archive_read_set_read_callback(lecture.get(), lire);
  archive_read_set_seek_callback(lecture.get(), chercher);
  archive_read_set_skip_callback(lecture.get(), sauter);
  archive_read_set_callback_data(lecture.get(), &source);
  archive_entry* entree = nullptr;
  if (archive_read_open1(lecture.get()) != ARCHIVE_OK) return echec<Erreur::archive_corrompue>();
  int r = archive_read_next_header(lecture.get(), &entree);
  if (r < ARCHIVE_WARN) return echec<Erreur::archive_corrompue>();
  if (auto noms = telechargement::verifier_noms_zip(fichier); !noms) return echec<Erreur::extraction>(noms.error());

  std::vector<fs::path> liens;
  while (r != ARCHIVE_EOF) {
    const auto* brut = nom_natif(entree, fs::path::value_type{});
    if (brut == nullptr) return echec<Erreur::extraction>(texte_de<Erreur::nom_illisible>());
    const fs::path nom(brut);
    if (auto n = telechargement::verifier_nom_entree(nom.native()); !n) return echec<Erreur::extraction>(n.error());
    // Files, folders and links only: a game never ships device nodes or pipes.
    const auto type = archive_entry_filetype(entree);
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
      return echec<Erreur::extraction>(texte_de<Erreur::type_entree>(texte_chemin(nom)));
    // Where links cannot be told apart, one could not be checked nor safely removed.
    if (type == AE_IFLNK && !liens_symboliques_reconnus())
      return echec<Erreur::extraction>(texte_de<Erreur::lien_refuse>(texte_chemin(nom)));
    // Only a link of this archive can lie below the fresh folder.
    if (!liens.empty() && passe_par_un_lien(dossier, nom))
      return echec<Erreur::extraction>(texte_de<Erreur::lien_traverse>(texte_chemin(nom)));
    poser_chemin(entree, (dossier / nom).native());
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
    if (type == AE_IFLNK) liens.push_back(nom);
    r = archive_read_next_header(lecture.get(), &entree);
    if (r < ARCHIVE_WARN) return impossible(lecture.get());
  }
  if (archive_write_close(ecriture.get()) < ARCHIVE_WARN) return impossible(ecriture.get());
  return liens_internes(dossier, liens);
}

void supprimer(const fs::path& dossier) {
  std::error_code ec;
  fs::remove_all(dossier, ec);
}

}  // namespace

fs::path dossier_voisin(const fs::path& dossier, std::string_view suffixe) {
  fs::path voisin = dossier;
  while (!voisin.has_filename() && voisin.has_relative_path()) voisin = voisin.parent_path();
  voisin += suffixe;
  return voisin;
}

std::expected<void, std::string> extraire_archive(const fs::path& archive, const fs::path& destination) {
  std::error_code ec;
  // Absolute from here on: nothing below depends on the working folder.
  const fs::path d = fs::absolute(destination, ec);
  if (ec) return echec<Erreur::systeme>(texte_erreur(ec));
  const fs::path nouveau = dossier_voisin(d, ".nouveau");
  const fs::path ancien = dossier_voisin(d, ".ancien");

  supprimer(nouveau);
  fs::create_directories(nouveau, ec);
  if (ec) return echec<Erreur::systeme>(texte_erreur(ec));

  auto fichier = ouvrir_fichier(archive, "rb");
  if (!fichier) {
    supprimer(nouveau);
    return std::unexpected(fichier.error());
  }
  // The reader asks for large blocks itself: a second buffer would only copy them.
  std::setvbuf(fichier->get(), nullptr, _IONBF, 0);
  std::expected<void, std::string> deballe;
  try {
    deballe = deballer(fichier->get(), nouveau);
  } catch (...) {
    fichier->reset();
    supprimer(nouveau);
    throw;
  }
  fichier->reset();
  if (!deballe) {
    supprimer(nouveau);
    return deballe;
  }

  if (fs::exists(d, ec)) {
    supprimer(ancien);
    fs::rename(d, ancien, ec);
    if (ec) {
      supprimer(nouveau);
      return echec<Erreur::mise_a_jour_impossible>();
    }
  }
  fs::rename(nouveau, d, ec);
  if (!ec) {
    supprimer(ancien);
    return {};
  }
  std::error_code ignore;
  if (fs::exists(ancien, ignore)) fs::rename(ancien, d, ignore);
  supprimer(nouveau);
  return echec<Erreur::installation_impossible>(texte_erreur(ec));
}

}  // namespace vxg

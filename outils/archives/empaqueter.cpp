// empaqueter-archives: fills the stand-in service's archives folder. For every catalogue game, a
// zip holding jeu-demo under the game's executable name with its jeu.json, and a pack zip of
// icons; each signed by the real minisign with the local deployment's key; then games.json with
// every game's version and download size.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Printed with exit status 2 when one of the four required flags is absent; --versions is the
// optional one.
constexpr const char* usage =
    "usage : empaqueter-archives --jeu-demo EXE --catalogue catalogue.json --cle minisign.key --sortie DOSSIER\n"
    "                            [--versions versions.json]\n";

// One zip entry held entirely in memory. nom is the path inside the archive, folders included, and
// mode carries only permission bits because ecrire_zip sets the regular-file type itself.
struct Fichier {
  std::string nom;
  std::string contenu;
  mode_t mode;
};

// Binary mode and the whole-buffer copy keep the bytes unchanged, since the demo executable goes
// through here as well as the JSON inputs. A file that cannot be opened throws, which main turns
// into exit status 1.
std::string lire(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("illisible : " + p.string());
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A zip (deflate) whose entries keep their Unix modes, so that the game stays executable.
void ecrire_zip(const fs::path& sortie, const std::vector<Fichier>& fichiers) {
  // The smart pointers carry libarchive's own release functions, so the throws below still free
  // the writer and the entry.
  std::unique_ptr<archive, int (*)(archive*)> a(archive_write_new(), archive_write_free);
  archive_write_set_format_zip(a.get());
  // The compression option belongs to the zip format, so the format must be chosen first, and both
  // must be set before the output is opened.
  archive_write_set_options(a.get(), "zip:compression=deflate");
  if (archive_write_open_filename(a.get(), sortie.c_str()) != ARCHIVE_OK)
    throw std::runtime_error(archive_error_string(a.get()));
  std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
  for (const auto& f : fichiers) {
    // One entry object serves for all files; clearing it keeps the previous file's fields from
    // leaking into the next header.
    archive_entry_clear(e.get());
    archive_entry_set_pathname(e.get(), f.nom.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), f.mode);
    // The size has to be known before the header is written, because libarchive counts the data
    // that follows against it.
    archive_entry_set_size(e.get(), static_cast<la_int64_t>(f.contenu.size()));
    archive_entry_set_mtime(e.get(), 1735689600, 0);  // fixed: the same inputs give the same archive
    if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK ||
        archive_write_data(a.get(), f.contenu.data(), f.contenu.size()) < 0)
      throw std::runtime_error(archive_error_string(a.get()));
  }
  // Closing writes the zip's central directory, so it can fail even after every entry succeeded.
  // The smart pointer's release would discard that error, hence the explicit call.
  if (archive_write_close(a.get()) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a.get()));
}

// Runs the minisign command in a child process and waits for its exit status. The arguments go
// straight to the program without a shell, so the tabs in commentaire stay inside a single
// argument.
void signer(const fs::path& cle, const fs::path& fichier, const fs::path& signature, const std::string& commentaire) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // Only standard output is silenced; what minisign writes to standard error still reaches the
    // user.
    int nul = open("/dev/null", O_WRONLY);
    if (nul >= 0) dup2(nul, STDOUT_FILENO);
    execlp("minisign", "minisign", "-S", "-s", cle.c_str(), "-m", fichier.c_str(), "-x", signature.c_str(), "-t",
           commentaire.c_str(), static_cast<char*>(nullptr));
    // Reached only when execlp fails, for instance when minisign is not installed. _exit skips the
    // exit handlers and stream buffers copied from the parent, and 127 makes the parent throw
    // below.
    _exit(127);
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
    throw std::runtime_error("minisign n'a pas pu signer " + fichier.string() + " (minisign installé ? clé sans mot de passe ?)");
}

// A small solid PNG (RGB, 8 bits) with a lighter frame.
std::string png(int cote, unsigned couleur) {
  // PNG integers are stored with the most significant byte first: 128 becomes 00 00 00 80.
  auto be32 = [](std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // Appends one PNG chunk. The length counts the data alone, while the CRC covers the type and the
  // data, which is why the two are joined in corps first.
  auto bloc = [&](std::string& s, const char* type, const std::string& donnees) {
    be32(s, static_cast<std::uint32_t>(donnees.size()));
    std::string corps = std::string(type) + donnees;
    s += corps;
    be32(s, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(corps.data()), static_cast<uInt>(corps.size()))));
  };
  std::string brut;
  for (int y = 0; y < cote; ++y) {
    // Each PNG row starts with a filter byte, 0 meaning unfiltered. A side of 32 therefore gives
    // 32 × (1 + 3 × 32) = 3104 bytes before compression.
    brut += '\0';
    for (int x = 0; x < cote; ++x) {
      // The frame is four pixels wide: with a side of 32, columns and rows 4 to 27 keep the plain
      // colour.
      bool bord = x < 4 || y < 4 || x >= cote - 4 || y >= cote - 4;
      for (int c = 2; c >= 0; --c) {
        unsigned v = (couleur >> (8 * c)) & 0xFF;
        // Frame pixels go halfway to white on each channel: 0xe4 is 228, and (228 + 255) / 2 gives
        // 241.
        brut += static_cast<char>(bord ? (v + 255) / 2 : v);
      }
    }
  }
  // compressBound gives the worst-case size for the buffer; compress2 then overwrites taille with
  // the real length, and the resize below cuts the unused tail.
  uLongf taille = compressBound(static_cast<uLong>(brut.size()));
  std::string compresse(taille, '\0');
  compress2(reinterpret_cast<Bytef*>(compresse.data()), &taille, reinterpret_cast<const Bytef*>(brut.data()),
            static_cast<uLong>(brut.size()), 9);
  compresse.resize(taille);
  std::string ihdr;
  be32(ihdr, static_cast<std::uint32_t>(cote));
  be32(ihdr, static_cast<std::uint32_t>(cote));
  // The explicit length of 5 matters because these bytes include zeros, where a plain C string
  // would stop.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  std::string s = "\x89PNG\r\n\x1a\n";
  bloc(s, "IHDR", ihdr);
  bloc(s, "IDAT", compresse);
  bloc(s, "IEND", "");
  return s;
}

// Draws a coloured disc with the route's first byte in upper case, or "?" for an empty route. The
// unsigned char cast is needed because toupper is undefined for negative values.
std::string svg(const std::string& route, const std::string& couleur) {
  std::string lettre = route.empty() ? "?" : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(route[0]))));
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">"
         "<circle cx=\"64\" cy=\"64\" r=\"60\" fill=\"" + couleur + "\"/>"
         "<text x=\"64\" y=\"82\" font-family=\"sans-serif\" font-size=\"56\" text-anchor=\"middle\" fill=\"#fff\">" +
         lettre + "</text></svg>\n";
}

// "1,8 Mo" below ten, "12 Mo" above: what the library screen shows.
std::string taille_lisible(std::uintmax_t octets) {
  // A megabyte is 1048576 bytes here: 1887437 bytes give "1,8 Mo" and 12582912 give "12 Mo".
  // Anything under 0.1 is shown as "0,1 Mo", so a tiny archive never reads as zero.
  double mo = static_cast<double>(octets) / 1048576.0;
  char texte[32];
  if (mo < 10)
    std::snprintf(texte, sizeof texte, "%.1f Mo", mo < 0.1 ? 0.1 : mo);
  else
    std::snprintf(texte, sizeof texte, "%.0f Mo", mo);
  std::string r = texte;
  if (auto p = r.find('.'); p != std::string::npos) r[p] = ',';
  return r;
}

// Writes under a temporary name, then renames: the service never serves half a file.
void publier(const fs::path& dossier, const std::string& nom, const std::function<void(const fs::path&)>& ecrire) {
  // The temporary file sits in the destination folder so that the rename stays on one file system
  // and replaces the old file in one step. If ecrire throws, the rename is not reached and the
  // previous file stays.
  const fs::path provisoire = dossier / ("." + nom + ".tmp");
  ecrire(provisoire);
  fs::rename(provisoire, dossier / nom);
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  // Flags are read in pairs and a repeated flag keeps its last value. A final flag without a value
  // is not stored, so a required one in that position leads to the usage text.
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  for (const char* requise : {"--jeu-demo", "--catalogue", "--cle", "--sortie"})
    if (!options.count(requise)) {
      std::cerr << usage;
      return 2;
    }
  try {
    const fs::path sortie = options["--sortie"];
    const fs::path cle = options["--cle"];
    const std::string jeu_demo = lire(options["--jeu-demo"]);
    const json catalogue = json::parse(lire(options["--catalogue"]));
    // Left as an empty object without --versions, which makes every game fall back to 1.0.0 below.
    json versions = json::object();
    if (options.count("--versions")) versions = json::parse(lire(options["--versions"]));
    fs::create_directories(sortie);

    // Two build folders may fill the same archives folder: one at a time, so that an archive and
    // its signature always come from the same run.
    int verrou = open((sortie / ".verrou").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (verrou < 0 || flock(verrou, LOCK_EX) != 0) throw std::runtime_error("verrou du dossier des archives");

    // Taken once, so all signatures of a run carry the same timestamp.
    const std::string horodatage = std::to_string(std::time(nullptr));
    // Signs the file under its final name, so publier must already have run for nom. The signature
    // passes through its own temporary name as well.
    auto signer_publie = [&](const std::string& nom) {
      publier(sortie, nom + ".sig", [&](const fs::path& provisoire) {
        signer(cle, sortie / nom, provisoire, "timestamp:" + horodatage + "\tfile:" + nom + "\thashed");
      });
    };
    const char* couleurs[] = {"#e4572e", "#17bebb", "#ffc914", "#76b041", "#7e52a0", "#2e86ab", "#f25f5c"};
    json liste = json::array();
    std::size_t rang = 0;
    for (const auto& jeu : catalogue.at("jeux")) {
      const std::string slug = jeu.at("slug"), nom = jeu.at("nom"), court = jeu.at("court");
      const std::string version = versions.value(slug, "1.0.0");
      const std::string couleur = couleurs[rang++ % std::size(couleurs)];
      // jeu-demo reads court, port and nom back from this record at start-up.
      json fiche = {{"court", court}, {"port", jeu.at("port")}, {"nom", nom}, {"version", version}};

      const std::string archive = slug + ".zip";
      publier(sortie, archive, [&](const fs::path& p) {
        ecrire_zip(p, {{nom + ".exe", jeu_demo, 0755}, {"jeu.json", fiche.dump(2) + "\n", 0644}});
      });
      signer_publie(archive);

      std::vector<Fichier> pack;
      for (const auto& route : jeu.at("routes")) {
        std::string r = route.get<std::string>();
        // Slashes become dashes so that each icon stays directly in icones: route "a/b" gives
        // "icones/a-b.svg".
        for (auto& c : r)
          if (c == '/') c = '-';
        pack.push_back({"icones/" + r + ".svg", svg(r, couleur), 0644});
      }
      // The leading # is skipped and the rest read as hexadecimal, so "#e4572e" becomes 0xe4572e,
      // the packed form png splits into channels.
      unsigned rgb = static_cast<unsigned>(std::stoul(couleur.substr(1), nullptr, 16));
      pack.push_back({"images/" + court + ".png", png(128, rgb), 0644});
      pack.push_back({"images/" + court + "-petit.png", png(32, rgb), 0644});
      pack.push_back({"LISEZMOI.txt", "Pack " + nom + " pour ton logiciel de diffusion : icônes des actions et images du jeu.\n", 0644});
      publier(sortie, "pack-" + archive, [&](const fs::path& p) { ecrire_zip(p, pack); });
      signer_publie("pack-" + archive);

      // The size is measured on the published game zip, so this must follow publier; the pack is
      // not counted.
      liste.push_back({{"id", slug}, {"version", version}, {"size", taille_lisible(fs::file_size(sortie / archive))}, {"name", nom}});
    }
    // Written after all archives and signatures, so a run that throws midway leaves the former
    // list in place.
    publier(sortie, "games.json", [&](const fs::path& p) { std::ofstream(p) << liste.dump(2) << "\n"; });
    std::cout << "archives : " << liste.size() << " jeux et leurs packs dans " << sortie.string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "empaqueter-archives : " << e.what() << "\n";
    return 1;
  }
}

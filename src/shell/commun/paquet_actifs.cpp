#include "shell/commun/paquet_actifs.hpp"

#include <algorithm>
#include <brotli/encode.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "shell/commun/types_mime.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;
namespace {

std::expected<std::string, std::string> lire(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return echec<Erreur::actifs_lecture>(p.string());
  std::ostringstream s;
  s << f.rdbuf();
  if (!f && !f.eof()) return echec<Erreur::actifs_lecture>(p.string());
  return s.str();
}

std::expected<void, std::string> ecrire(const fs::path& p, std::string_view contenu) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
  f.close();
  if (!f) return echec<Erreur::actifs_ecriture>(p.string());
  return {};
}

// A C++ string literal for a path or a media type (only printable ASCII reaches here unescaped).
std::string litteral(std::string_view s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char o[5];
      std::snprintf(o, sizeof o, "\\%03o", c);
      r += o;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r + "\"";
}

}  // namespace

std::expected<std::vector<FichierActif>, std::string> lire_dossier_actifs(const fs::path& dossier) {
  std::error_code ec;
  if (!fs::is_directory(dossier, ec)) return echec<Erreur::actifs_dossier>(dossier.string());
  std::vector<FichierActif> fichiers;
  for (fs::recursive_directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    auto contenu = lire(it->path());
    if (!contenu) return std::unexpected(contenu.error());
    fichiers.push_back({"/" + it->path().lexically_relative(dossier).generic_string(), std::move(*contenu)});
  }
  if (ec) return echec<Erreur::actifs_lecture_dossier>(dossier.string(), texte_erreur(ec));
  std::sort(fichiers.begin(), fichiers.end(), [](const auto& a, const auto& b) { return a.chemin < b.chemin; });
  return fichiers;
}

std::expected<std::string, std::string> compresser_brotli(std::string_view donnees) {
  std::string sortie(BrotliEncoderMaxCompressedSize(donnees.size()) + 16, '\0');
  std::size_t taille = sortie.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, donnees.size(),
                             reinterpret_cast<const uint8_t*>(donnees.data()), &taille,
                             reinterpret_cast<uint8_t*>(sortie.data())))
    return echec<Erreur::actifs_brotli>();
  sortie.resize(taille);
  return sortie;
}

std::expected<void, std::string> ecrire_table_actifs(const std::vector<FichierActif>& fichiers,
                                                     const fs::path& binaire, const fs::path& source) {
  std::string octets;
  std::ostringstream entrees;
  for (const auto& f : fichiers) {
    auto c = compresser_brotli(f.contenu);
    if (!c) return std::unexpected(c.error());
    entrees << "      {" << litteral(f.chemin) << ", " << litteral(type_mime(f.chemin)) << ", {vxg_actifs_octets + "
            << octets.size() << ", " << c->size() << "}, " << f.contenu.size() << "},\n";
    octets += *c;
  }
  if (auto r = ecrire(binaire, octets); !r) return r;

  std::string chemin_binaire = fs::absolute(binaire).generic_string();
  if (chemin_binaire.find_first_of("\"\\\n") != std::string::npos)
    return echec<Erreur::actifs_chemin>(chemin_binaire);
  std::ostringstream cpp;
  cpp << "// Generated from the front end's production build. Do not edit.\n"
      << "#include <array>\n#include \"shell/commun/actifs.hpp\"\n\n"
      // The compressed bytes come in through the assembler: a large array literal would cost the
      // compiler far more time than the bytes are worth.
      // The section and the symbol's visibility are written as each object format spells them: the
      // Windows program is built from the same table.
      << "#ifdef _WIN32\n#define VXG_SECTION_ACTIFS \".section .rdata,\\\"dr\\\"\\n\"\n#define VXG_CACHE_ACTIFS \"\"\n"
      << "#define VXG_FIN_ACTIFS \".text\\n\"\n"
      << "#else\n#define VXG_SECTION_ACTIFS \".section .rodata\\n\"\n"
      << "#define VXG_CACHE_ACTIFS \".hidden vxg_actifs_octets\\n\"\n#define VXG_FIN_ACTIFS \".previous\\n\"\n#endif\n"
      << "asm(VXG_SECTION_ACTIFS \".balign 16\\n.globl vxg_actifs_octets\\n\" VXG_CACHE_ACTIFS\n"
      << "    \"vxg_actifs_octets:\\n.incbin \\\""
      << chemin_binaire << "\\\"\\n.byte 0\\n\" VXG_FIN_ACTIFS);\n"
      << "extern \"C\" const char vxg_actifs_octets[];\n\n"
      << "namespace vxg::shell {\n\nstd::span<const Actif> table_actifs() {\n"
      << "  static const std::array<Actif, " << fichiers.size() << "> table{{\n"
      << entrees.str() << "  }};\n  return table;\n}\n\n}  // namespace vxg::shell\n";
  return ecrire(source, cpp.str());
}

}  // namespace vxg::shell

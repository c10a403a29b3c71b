/*
 * Answers requests from a table of compressed files. servir_actif decodes the path, finds its
 * entry by binary search and decompresses it anew for each request; failures become plain-text 404
 * or 500 answers.
 */
#include "shell/commun/actifs.hpp"

#include <algorithm>
#include <brotli/decode.h>

#include "erreurs/erreurs.hpp"
#include "texte/pourcent.hpp"

namespace vxg::shell {
namespace {

ReponseActif texte(int statut, std::string corps) {
  return {statut, "text/plain", std::move(corps), false};
}

}  // namespace

const Actif* trouver_actif(std::span<const Actif> table, std::string_view chemin) {
  // The search relies on the table being sorted by path. lower_bound gives the first entry not
  // below `chemin`, so equality must still be checked.
  auto it = std::lower_bound(table.begin(), table.end(), chemin,
                             [](const Actif& a, std::string_view c) { return a.chemin < c; });
  if (it == table.end() || it->chemin != chemin) return nullptr;
  return &*it;
}

std::expected<std::string, std::string> decompresser(const Actif& actif) {
  // The buffer has exactly the declared size: a longer stream fails in the decoder, a shorter one
  // in the size comparison.
  std::string sortie(actif.taille, '\0');
  std::size_t taille = sortie.size();
  auto r = BrotliDecoderDecompress(actif.compresse.size(), reinterpret_cast<const uint8_t*>(actif.compresse.data()),
                                   &taille, reinterpret_cast<uint8_t*>(sortie.data()));
  if (r != BROTLI_DECODER_RESULT_SUCCESS || taille != actif.taille)
    return echec<Erreur::ressource_illisible>(actif.chemin);
  return sortie;
}

ReponseActif servir_actif(std::span<const Actif> table, std::string_view chemin) {
  // A malformed escape is kept as it is: it then matches nothing.
  std::string c = texte::decoder_pourcent(chemin);
  if (c.empty() || c == "/") c = "/index.html";
  const Actif* actif = trouver_actif(table, c);
  if (actif == nullptr) return texte(404, "introuvable : " + c);
  auto corps = decompresser(*actif);
  if (!corps) return texte(500, corps.error());
  // The type is compared whole: "text/html; charset=utf-8" would not count as a document.
  return {200, std::string(actif->type), std::move(*corps), actif->type == "text/html"};
}

}  // namespace vxg::shell

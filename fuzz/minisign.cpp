// The minisign readers: a public-key file (as text and as the deployment's base64), a signature
// body, its trusted comment's file name, then a verification with what was read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "telechargement/minisign.hpp"

namespace {

void verifier(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);

  auto cle = vxg::lire_fichier_cle(texte);
  auto cle_base64 = vxg::lire_cle_publique(texte);
  if (cle_base64) verifier(cle_base64->cle.size() == 32);

  auto signature = vxg::lire_signature(texte);
  if (!signature) return 0;
  verifier(taille <= vxg::taille_max_signature);
  if (auto nom = vxg::nom_signe(signature->commentaire_signe)) verifier(nom->find('\t') == std::string::npos);

  // Whatever was read must be usable by the verifier without reading out of bounds; a forged
  // signature over these bytes is never accepted.
  vxg::CleMinisign une_cle = cle ? *cle : vxg::CleMinisign{};
  une_cle.id = signature->id;
  vxg::VerificationMinisign v(une_cle, *signature);
  (void)v.verifier_entete();
  v.ajouter(texte);
  verifier(!v.terminer().has_value());
  (void)v.nom_fichier();
  return 0;
}

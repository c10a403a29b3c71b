/*
 * Parses public keys and detached signatures from text, then verifies a file against them while it
 * is streamed. Both parsers split the text into lines, decode fixed-size base64 records and slice
 * them by byte offset. The resulting structs feed a VerificationMinisign, which copies them and
 * owns a running BLAKE2b state. A caller may test the header first, passes the file's bytes in
 * order through ajouter, and calls terminer once for the verdict. Failures come back as error
 * texts, not exceptions.
 */
#include "telechargement/minisign.hpp"

#include <cstring>
#include <vector>

#include "telechargement/texte.hpp"
#include "texte/utf8.hpp"

namespace vxg {
namespace {

using telechargement::base64_standard;

constexpr std::string_view prefixe_non_signe = "untrusted comment: ";
constexpr std::string_view prefixe_signe = "trusted comment: ";
constexpr unsigned char algo_ed25519[2] = {'E', 'd'};
constexpr unsigned char algo_prehache[2] = {'E', 'D'};
// Longest trusted comment minisign itself writes or reads.
constexpr std::size_t taille_max_commentaire = 8192;

// The static local makes sodium_init run once, even under concurrent first calls, so every entry
// point can call this freely.
void initialiser_sodium() {
  static const int pret = sodium_init();
  (void)pret;
}

// Lines ended by a line feed; a carriage return before it belongs to the line ending.
std::vector<std::string_view> lignes(std::string_view texte) {
  std::vector<std::string_view> resultat;
  while (!texte.empty()) {
    auto fin = texte.find('\n');
    auto ligne = texte.substr(0, fin);
    while (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    resultat.push_back(ligne);
    if (fin == std::string_view::npos) break;
    texte.remove_prefix(fin + 1);
  }
  return resultat;
}

// Decodes a base64 line that must hold exactly N bytes.
template <std::size_t N>
bool decoder_exact(std::string_view ligne, std::array<unsigned char, N>& sortie) {
  auto octets = base64_standard(ligne);
  // The size test comes before the copy: it keeps memcpy within both buffers, and `sortie` stays
  // untouched on failure.
  if (!octets || octets->size() != N) return false;
  std::memcpy(sortie.data(), octets->data(), N);
  return true;
}

}  // namespace

std::expected<CleMinisign, std::string> lire_fichier_cle(std::string_view texte) {
  initialiser_sodium();
  auto l = lignes(texte);
  if (l.size() < 2) return echec<Erreur::ligne_cle>();
  // 42 bytes: 2 of algorithm, 8 of key identifier from offset 2, 32 of key from offset 10.
  std::array<unsigned char, 42> brut{};
  if (!decoder_exact(l[1], brut)) return echec<Erreur::cle_mal_encodee>();
  if (std::memcmp(brut.data(), algo_ed25519, 2) != 0)
    return echec<Erreur::algo_cle>();
  CleMinisign cle{};
  std::memcpy(cle.id.data(), brut.data() + 2, cle.id.size());
  std::memcpy(cle.cle.data(), brut.data() + 10, cle.cle.size());
  return cle;
}

std::expected<CleMinisign, std::string> lire_cle_publique(std::string_view base64_du_fichier_cle) {
  initialiser_sodium();
  auto texte = base64_standard(base64_du_fichier_cle);
  // The decoded bytes must be UTF-8 before they are parsed as text, so a wrong encoding gets the
  // plain error and only a parsing failure carries a detail.
  if (!texte || !texte::est_utf8_valide(*texte)) return echec<Erreur::cle_illisible>();
  auto cle = lire_fichier_cle(*texte);
  if (!cle) return echec<Erreur::cle_illisible_detail>(cle.error());
  return cle;
}

std::expected<SignatureMinisign, std::string> lire_signature(std::string_view corps) {
  initialiser_sodium();
  if (corps.size() > taille_max_signature) return echec<Erreur::signature_trop_longue>();
  std::string texte(telechargement::sans_blancs(texte::reparer_utf8(corps)));
  // The decoded form replaces the text only when it is valid base64 that yields valid UTF-8;
  // otherwise the body is parsed as it came. This must precede the call to lignes, whose views
  // would dangle if `texte` changed later.
  if (auto decode = base64_standard(texte); decode && texte::est_utf8_valide(*decode)) texte = *decode;

  auto l = lignes(texte);
  if (l.size() < 4) return echec<Erreur::signature_incomplete>();
  if (!l[0].starts_with(prefixe_non_signe))
    return echec<Erreur::commentaire_non_signe>();
  // 74 bytes: 2 of algorithm, 8 of key identifier from offset 2, 64 of signature from offset 10.
  std::array<unsigned char, 74> brut{};
  if (!decoder_exact(l[1], brut)) return echec<Erreur::signature_mal_encodee>();
  if (!l[2].starts_with(prefixe_signe)) return echec<Erreur::commentaire_signe>();
  auto commentaire = l[2].substr(prefixe_signe.size());
  if (commentaire.size() > taille_max_commentaire) return echec<Erreur::commentaire_trop_long>();
  SignatureMinisign s{};
  std::memcpy(s.algorithme.data(), brut.data(), 2);
  // Both kinds parse here; verifier_entete later accepts only the pre-hashed one.
  if (std::memcmp(s.algorithme.data(), algo_ed25519, 2) != 0 && std::memcmp(s.algorithme.data(), algo_prehache, 2) != 0)
    return echec<Erreur::algo_signature>();
  if (!decoder_exact(l[3], s.signature_globale)) return echec<Erreur::signature_globale>();
  std::memcpy(s.id.data(), brut.data() + 2, s.id.size());
  std::memcpy(s.signature.data(), brut.data() + 10, s.signature.size());
  // An owned copy is needed, since `commentaire` views the local `texte`, which dies on return.
  s.commentaire_signe = std::string(commentaire);
  return s;
}

std::optional<std::string> nom_signe(std::string_view commentaire) {
  auto debut = commentaire.find("file:");
  if (debut == std::string_view::npos) return std::nullopt;
  // Skips the 5 characters of "file:". Without a tab the name runs to the end:
  // "file:jeu.zip\thashed" and "file: jeu.zip" both give "jeu.zip".
  auto reste = commentaire.substr(debut + 5);
  return std::string(telechargement::sans_blancs(reste.substr(0, reste.find('\t'))));
}

VerificationMinisign::VerificationMinisign(const CleMinisign& cle, const SignatureMinisign& signature)
    : cle_(cle), signature_(signature), empreinte_(std::make_unique<crypto_generichash_blake2b_state>()) {
  initialiser_sodium();
  // Unkeyed, with a 64-byte output. The length is part of the hash's parameters, so it must match
  // the size that terminer asks for.
  crypto_generichash_blake2b_init(empreinte_.get(), nullptr, 0, crypto_generichash_blake2b_BYTES_MAX);
}

VerificationMinisign::~VerificationMinisign() = default;

// An "Ed" signature covers the raw file, which is never kept here, so only "ED" can be checked
// against the digest. The identifier merely selects the key; it proves nothing by itself.
std::expected<void, std::string> VerificationMinisign::verifier_entete() const {
  if (std::memcmp(signature_.algorithme.data(), algo_prehache, 2) != 0 || signature_.id != cle_.id)
    return echec<Erreur::signature_invalide>();
  return {};
}

// Order matters but the cut does not: "ab" then "c" hashes like "abc". Every call must come before
// terminer.
void VerificationMinisign::ajouter(std::string_view morceau) {
  crypto_generichash_blake2b_update(empreinte_.get(), reinterpret_cast<const unsigned char*>(morceau.data()),
                                    morceau.size());
}

std::expected<void, std::string> VerificationMinisign::terminer() {
  if (auto entete = verifier_entete(); !entete) return entete;
  // The hash state cannot be finalised twice, so a second call fails even if the first succeeded.
  // A header refusal returns earlier and does not use up this single try.
  if (termine_) return echec<Erreur::signature_fausse>();
  termine_ = true;
  std::array<unsigned char, crypto_generichash_blake2b_BYTES_MAX> empreinte{};
  crypto_generichash_blake2b_final(empreinte_.get(), empreinte.data(), empreinte.size());
  if (crypto_sign_verify_detached(signature_.signature.data(), empreinte.data(), empreinte.size(), cle_.cle.data()) != 0)
    return echec<Erreur::signature_fausse>();
  // The global signature covers the 64 raw signature bytes followed by the comment, which ties the
  // comment to this very signature. It is built by length because the bytes may include NUL.
  std::string signe(reinterpret_cast<const char*>(signature_.signature.data()), signature_.signature.size());
  signe += signature_.commentaire_signe;
  if (crypto_sign_verify_detached(signature_.signature_globale.data(), reinterpret_cast<const unsigned char*>(signe.data()),
                                  signe.size(), cle_.cle.data()) != 0)
    return echec<Erreur::signature_fausse>();
  return {};
}

// Reads the comment as parsed, at any time; only a successful terminer shows that it was signed
// with the key.
std::optional<std::string> VerificationMinisign::nom_fichier() const { return nom_signe(signature_.commentaire_signe); }

}  // namespace vxg

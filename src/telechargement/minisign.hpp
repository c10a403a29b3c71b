#pragma once
// Verification of detached minisign signatures (Ed25519 over the BLAKE2b-512 digest of the file,
// plus a global signature over the signature and its trusted comment), streaming the file.
#include <sodium.h>

#include <array>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "erreurs/erreurs.hpp"

namespace vxg {

struct CleMinisign {
  std::array<unsigned char, 8> id;
  std::array<unsigned char, 32> cle;
};

// A public-key file's text (untrusted comment line, key line); the parser's reason on failure.
std::expected<CleMinisign, std::string> lire_fichier_cle(std::string_view texte);

// The built-in key as the deployment gives it: base64 of the public-key file's text. Fails with
// "Clé de vérification illisible" (base64 or UTF-8) or "Clé de vérification illisible : {raison}".
std::expected<CleMinisign, std::string> lire_cle_publique(std::string_view base64_du_fichier_cle);

struct SignatureMinisign {
  std::array<unsigned char, 2> algorithme;  // "ED" pre-hashed, "Ed" raw file (older kind)
  std::array<unsigned char, 8> id;
  std::array<unsigned char, 64> signature;
  std::string commentaire_signe;            // the trusted comment, without its prefix
  std::array<unsigned char, 64> signature_globale;
};

// Largest signature body accepted, before any decoding.
inline constexpr std::size_t taille_max_signature = 8192;

// The body of a signature file: the minisign text itself or that text once more in standard base64
// (bytes that are not UTF-8 are replaced, white space at both ends ignored). The reason on failure.
std::expected<SignatureMinisign, std::string> lire_signature(std::string_view texte);

// The text after the first "file:" of a trusted comment up to the next tab, trimmed; nothing when the
// comment has no "file:".
std::optional<std::string> nom_signe(std::string_view commentaire_signe);

// Streams the file through BLAKE2b-512 and checks at the end, in minisign's order: algorithm, key
// identifier, signature over the digest, global signature over signature ‖ trusted comment.
class VerificationMinisign {
public:
  VerificationMinisign(const CleMinisign& cle, const SignatureMinisign& signature);
  ~VerificationMinisign();
  VerificationMinisign(const VerificationMinisign&) = delete;
  VerificationMinisign& operator=(const VerificationMinisign&) = delete;

  // Key identifier and algorithm, which need no byte of the file: lets a caller refuse before
  // downloading anything.
  std::expected<void, std::string> verifier_entete() const;
  void ajouter(std::string_view morceau);
  // The whole verdict (the header checks again, then both signatures); the download's French texts.
  std::expected<void, std::string> terminer();
  // The "file:" name of the trusted comment, if any.
  std::optional<std::string> nom_fichier() const;

private:
  CleMinisign cle_;
  SignatureMinisign signature_;
  std::unique_ptr<crypto_generichash_blake2b_state> empreinte_;
  bool termine_ = false;
};

}  // namespace vxg

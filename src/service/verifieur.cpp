/*
 * Makes the secret of a sign-in and its digest with libsodium. nouveau_defi turns random bytes
 * into text, and sha256_hex digests that text, not the raw bytes.
 */
#include "service/verifieur.hpp"

#include <sodium.h>

#include <array>

#include "erreurs/erreurs.hpp"

namespace vxg {
namespace {

constexpr std::size_t octets_verifieur = 48;

bool sodium_pret() {
  // The static runs sodium_init once, even under concurrent first calls. It returns 1 when the
  // library was already initialised, hence the >= 0.
  static const bool pret = sodium_init() >= 0;
  return pret;
}

}  // namespace

std::string sha256_hex(const std::string& texte) {
  (void)sodium_pret();
  std::array<unsigned char, crypto_hash_sha256_BYTES> empreinte;
  crypto_hash_sha256(empreinte.data(), reinterpret_cast<const unsigned char*>(texte.data()), texte.size());
  // Two digits per byte plus the terminating zero sodium_bin2hex writes: 65 characters, 64 of them
  // returned.
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex;
  sodium_bin2hex(hex.data(), hex.size(), empreinte.data(), empreinte.size());
  return std::string(hex.data(), crypto_hash_sha256_BYTES * 2);
}

std::expected<Defi, std::string> nouveau_defi() {
  if (!sodium_pret()) return echec<Erreur::libsodium>();
  std::array<unsigned char, octets_verifieur> alea;
  randombytes_buf(alea.data(), alea.size());
  // 48 bytes are 16 groups of three, so 64 characters, plus the terminating zero.
  constexpr std::size_t taille =
      sodium_base64_ENCODED_LEN(octets_verifieur, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  std::array<char, taille> b64;
  sodium_bin2base64(b64.data(), b64.size(), alea.data(), alea.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(alea.data(), alea.size());
  Defi d;
  d.verifieur = b64.data();
  d.defi = sha256_hex(d.verifieur);
  return d;
}

}  // namespace vxg

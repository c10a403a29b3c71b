#pragma once
// The secret of a sign-in and its public digest: only the digest goes out when the sign-in starts.
#include <expected>
#include <string>

namespace vxg {

struct Defi {
  std::string verifieur;  // 48 random bytes, URL-safe base64 without padding: 64 characters
  std::string defi;       // SHA-256 of the verifier's characters, 64 lowercase hex digits
};

// A fresh verifier from the system's secure generator, with its challenge.
std::expected<Defi, std::string> nouveau_defi();

// Lowercase hex SHA-256 of a text.
std::string sha256_hex(const std::string& texte);

}  // namespace vxg

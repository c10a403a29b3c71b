#pragma once
// Whom TLS connections trust when the deployment names a CA of its own: the system's authorities
// and that CA. One file per TLS back end that libcurl is built on.
#include <curl/curl.h>

#include <expected>
#include <memory>
#include <string>

namespace vxg {

class ConfianceTls {
public:
  virtual ~ConfianceTls() = default;
  // Set on every easy handle before its transfer; the object outlives the handles.
  virtual void appliquer(CURL* poignee) const = 0;
};

// `certificat_ca` is PEM text holding at least one certificate header. "certificat_ca illisible"
// when no certificate can be read from it.
std::expected<std::unique_ptr<ConfianceTls>, std::string> confiance_avec_ca(const std::string& certificat_ca);

}  // namespace vxg

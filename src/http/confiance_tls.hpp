#pragma once
// Whom TLS connections trust: the system's authorities, and the deployment's own CA when it names
// one. One file per TLS back end that libcurl is built on.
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

// Where the system's authorities are, as libcurl was built to find them: a bundle file and a folder
// of certificates named by subject hash. Either may be empty.
struct AutoritesSysteme {
  std::string fichier;
  std::string dossier;
};
AutoritesSysteme autorites_systeme();

// `certificat_ca` is empty (the system's authorities alone) or PEM text holding at least one
// certificate header: "certificat_ca illisible" when no certificate can be read from it. Null when
// libcurl's own defaults already do it.
std::expected<std::unique_ptr<ConfianceTls>, std::string> confiance_tls(const std::string& certificat_ca,
                                                                        const AutoritesSysteme& systeme);

}  // namespace vxg

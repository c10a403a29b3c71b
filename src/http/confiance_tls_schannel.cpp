#include "http/confiance_tls.hpp"

namespace vxg {
namespace {

// libcurl on Schannel verifies against the Windows certificate store by default. Given a CA blob,
// Schannel verifies against the certificates of that blob only, not the store: a deployment that
// names its CA trusts that CA alone.
class CaSeule : public ConfianceTls {
public:
  explicit CaSeule(std::string pem) : pem_(std::move(pem)) {}
  void appliquer(CURL* h) const override {
    curl_blob blob{const_cast<char*>(pem_.data()), pem_.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    // A private CA seldom publishes revocation lists: revocation is checked where it can be.
    curl_easy_setopt(h, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
  }

private:
  std::string pem_;
};

}  // namespace

// The system's authorities are the Windows store, which Schannel reads itself.
AutoritesSysteme autorites_systeme() { return {}; }

std::expected<std::unique_ptr<ConfianceTls>, std::string> confiance_tls(const std::string& certificat_ca,
                                                                        const AutoritesSysteme&) {
  if (certificat_ca.empty()) return nullptr;
  return std::make_unique<CaSeule>(certificat_ca);
}

}  // namespace vxg

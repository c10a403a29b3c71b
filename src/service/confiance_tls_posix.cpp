#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>

#include "service/confiance_tls.hpp"

namespace vxg {
namespace {

struct EmplacementsCa {
  std::string fichier;
  std::string dossier;
};

// Where libcurl was built to find the system's CAs.
EmplacementsCa emplacements_systeme() {
  EmplacementsCa e;
  CURL* h = curl_easy_init();
  if (!h) return e;
  char* v = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_CAINFO, &v) == CURLE_OK && v) e.fichier = v;
  v = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_CAPATH, &v) == CURLE_OK && v) e.dossier = v;
  curl_easy_cleanup(h);
  return e;
}

bool curl_sur_openssl() {
  const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
  return v && v->ssl_version && std::string_view(v->ssl_version).starts_with("OpenSSL/");
}

// The certificates of a PEM text added to a store; how many were added.
int ajouter_pem(X509_STORE* magasin, const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!bio) return 0;
  int n = 0;
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    if (X509_STORE_add_cert(magasin, cert) == 1) ++n;
    X509_free(cert);
  }
  BIO_free(bio);
  return n;
}

std::string texte_fichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// OpenSSL: the system's CAs plus that one, loaded once and shared by every TLS connection. The
// system's bundle (a few hundred certificates) is parsed on the first connection rather than at
// start, where it held up the window.
class MagasinOpenssl : public ConfianceTls {
public:
  MagasinOpenssl(X509_STORE* magasin, EmplacementsCa systeme) : magasin_(magasin), systeme_(std::move(systeme)) {}
  ~MagasinOpenssl() override { X509_STORE_free(magasin_); }

  void appliquer(CURL* h) const override {
    // curl would parse the system bundle for nothing: the store replaces it.
    curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &MagasinOpenssl::installer);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, this);
  }

private:
  static CURLcode installer(CURL*, void* ssl_ctx, void* p) {
    auto* m = static_cast<const MagasinOpenssl*>(p);
    std::call_once(m->systeme_charge_, [m] {
      (void)X509_STORE_load_locations(m->magasin_, m->systeme_.fichier.empty() ? nullptr : m->systeme_.fichier.c_str(),
                                      m->systeme_.dossier.empty() ? nullptr : m->systeme_.dossier.c_str());
    });
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), m->magasin_);
    return CURLE_OK;
  }
  X509_STORE* magasin_;
  EmplacementsCa systeme_;
  mutable std::once_flag systeme_charge_;
};

// Other back ends: the system bundle and that CA as one PEM blob, parsed per connection.
class BlobPem : public ConfianceTls {
public:
  explicit BlobPem(std::string pem) : pem_(std::move(pem)) {}
  void appliquer(CURL* h) const override {
    curl_blob blob{const_cast<char*>(pem_.data()), pem_.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
  }

private:
  std::string pem_;
};

}  // namespace

std::expected<std::unique_ptr<ConfianceTls>, std::string> confiance_avec_ca(const std::string& certificat_ca) {
  const EmplacementsCa systeme = emplacements_systeme();
  if (curl_sur_openssl()) {
    X509_STORE* magasin = X509_STORE_new();
    if (!magasin) return std::unexpected(std::string("magasin de certificats impossible"));
    auto confiance = std::make_unique<MagasinOpenssl>(magasin, systeme);
    if (ajouter_pem(magasin, certificat_ca) == 0) return std::unexpected(std::string("certificat_ca illisible"));
    return confiance;
  }
  std::string pem = systeme.fichier.empty() ? std::string() : texte_fichier(systeme.fichier);
  if (!pem.empty() && pem.back() != '\n') pem += '\n';
  pem += certificat_ca;
  return std::make_unique<BlobPem>(std::move(pem));
}

}  // namespace vxg

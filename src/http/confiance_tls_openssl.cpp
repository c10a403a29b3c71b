#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>

#include "erreurs/erreurs.hpp"
#include "http/confiance_tls.hpp"

namespace vxg {
namespace {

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

// The system's bundle, parsed into the store the first time a chain needs an issuer that neither
// the store nor the folder holds. Parsing it costs OpenSSL tens of milliseconds of CPU (some
// 150 certificates on Debian): paid at the first connection, it competed with the window's start.
struct BundleDiffere {
  std::string fichier;
  std::once_flag lu;
};

int issuer_du_bundle(X509_LOOKUP* lookup, X509_LOOKUP_TYPE type, const X509_NAME* nom, X509_OBJECT* ret) {
  auto* bundle = static_cast<BundleDiffere*>(X509_LOOKUP_get_method_data(lookup));
  X509_STORE* magasin = X509_LOOKUP_get_store(lookup);
  if (type != X509_LU_X509 || !bundle || !magasin) return 0;
  std::call_once(bundle->lu, [&] {
    // A bundle that cannot be read leaves errors in the thread's queue, which would then stand for
    // the handshake's own: the chain's failure must read as an untrusted certificate.
    ERR_set_mark();
    (void)X509_load_cert_crl_file(lookup, bundle->fichier.c_str(), X509_FILETYPE_PEM);
    ERR_pop_to_mark();
  });
  // Whoever parsed it, the answer is now in the store.
  if (!X509_STORE_lock(magasin)) return 0;
  X509_OBJECT* objet = X509_OBJECT_retrieve_by_subject(X509_STORE_get0_objects(magasin), X509_LU_X509, nom);
  X509* cert = objet ? X509_OBJECT_get0_X509(objet) : nullptr;
  X509_STORE_unlock(magasin);
  if (!cert || X509_OBJECT_set1_X509(ret, cert) != 1) return 0;
  // Like OpenSSL's own lookups, `ret` only points at the store's certificate: the caller takes its
  // reference, and the store, which never drops a certificate, keeps it alive.
  X509_free(cert);
  return 1;
}

X509_LOOKUP_METHOD* methode_bundle_differe() {
  static X509_LOOKUP_METHOD* const methode = [] {
    X509_LOOKUP_METHOD* m = X509_LOOKUP_meth_new("bundle du système, lu au besoin");
    if (m) X509_LOOKUP_meth_set_get_by_subject(m, &issuer_du_bundle);
    return m;
  }();
  return methode;
}

// OpenSSL: one store shared by every TLS connection, holding the deployment's CA and the system's
// authorities. An issuer is looked up first in the system's folder by subject hash (one small file
// read), then in the bundle, parsed only then: the same authorities as libcurl's own, which parses
// the whole bundle once for each new handle.
class MagasinOpenssl : public ConfianceTls {
public:
  explicit MagasinOpenssl(X509_STORE* magasin) : magasin_(magasin) {}
  ~MagasinOpenssl() override { X509_STORE_free(magasin_); }

  // Records where to look; nothing is read yet. False when the store cannot take the lookups.
  bool chercher_dans(const AutoritesSysteme& systeme) {
    // A folder that is missing or unreadable only finds nothing, as with libcurl.
    if (!systeme.dossier.empty()) (void)X509_STORE_load_path(magasin_, systeme.dossier.c_str());
    if (systeme.fichier.empty()) return true;
    X509_LOOKUP_METHOD* methode = methode_bundle_differe();
    X509_LOOKUP* lookup = methode ? X509_STORE_add_lookup(magasin_, methode) : nullptr;
    if (!lookup) return false;
    bundle_.fichier = systeme.fichier;
    X509_LOOKUP_set_method_data(lookup, &bundle_);
    return true;
  }

  void appliquer(CURL* h) const override {
    // curl would parse the system bundle for nothing: the store replaces it.
    curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &MagasinOpenssl::installer);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, magasin_);
  }

private:
  static CURLcode installer(CURL*, void* ssl_ctx, void* magasin) {
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), static_cast<X509_STORE*>(magasin));
    return CURLE_OK;
  }
  X509_STORE* magasin_;
  BundleDiffere bundle_;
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

AutoritesSysteme autorites_systeme() {
  AutoritesSysteme e;
  CURL* h = curl_easy_init();
  if (!h) return e;
  char* v = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_CAINFO, &v) == CURLE_OK && v) e.fichier = v;
  v = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_CAPATH, &v) == CURLE_OK && v) e.dossier = v;
  curl_easy_cleanup(h);
  return e;
}

std::expected<std::unique_ptr<ConfianceTls>, std::string> confiance_tls(const std::string& certificat_ca,
                                                                        const AutoritesSysteme& systeme) {
  if (curl_sur_openssl()) {
    X509_STORE* magasin = X509_STORE_new();
    if (!magasin) return echec<Erreur::magasin_certificats>();
    auto confiance = std::make_unique<MagasinOpenssl>(magasin);
    if (!certificat_ca.empty() && ajouter_pem(magasin, certificat_ca) == 0)
      return echec<Erreur::certificat_ca>();
    if (!confiance->chercher_dans(systeme)) return echec<Erreur::magasin_certificats>();
    return confiance;
  }
  if (certificat_ca.empty()) return nullptr;
  std::string pem = systeme.fichier.empty() ? std::string() : texte_fichier(systeme.fichier);
  if (!pem.empty() && pem.back() != '\n') pem += '\n';
  pem += certificat_ca;
  return std::make_unique<BlobPem>(std::move(pem));
}

}  // namespace vxg

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "banc.hpp"
#include "http/confiance_tls.hpp"

namespace vxg::test {
namespace {

// The name OpenSSL looks an authority up by in a folder of certificates: its subject hash.
std::string nom_par_hash(const std::string& pem) {
  // The BIO reads straight from pem's memory without a copy, so pem must live until the
  // certificate has been parsed.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!cert) return {};
  char nom[16];
  // Eight hex digits, zero-padded, then ".0", the index of the first certificate with that hash:
  // 0x1a2b gives "00001a2b.0". With the final zero that is 11 bytes, within the 16 of `nom`.
  std::snprintf(nom, sizeof nom, "%08lx.0", X509_NAME_hash_ex(X509_get_subject_name(cert), nullptr, nullptr, nullptr));
  X509_free(cert);
  return nom;
}

void ecrire(const std::filesystem::path& chemin, const std::string& texte) { std::ofstream(chemin) << texte; }

// One GET through a plain handle carrying the trust under test.
CURLcode obtenir(const ConfianceTls* confiance, const std::string& url) {
  // A new handle per call has no connection to reuse, so each call makes its own handshake and
  // tests the trust again.
  CURL* h = curl_easy_init();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // The plus turns the lambda into a function pointer, which the variadic curl_easy_setopt needs.
  // Returning the full size tells curl that the data was taken; another value would end the
  // transfer with a write error.
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, +[](char*, size_t t, size_t n, void*) { return t * n; });
  if (confiance) confiance->appliquer(h);
  const CURLcode code = curl_easy_perform(h);
  curl_easy_cleanup(h);
  return code;
}

// The system's authorities stand in a temporary folder: the local deployment's CA, which signed the
// test server's certificate, is put in the hashed folder, in the bundle, in both or in neither.
struct Systeme {
  // Owns the files, so the Systeme has to stay in scope while connections may still look
  // authorities up there.
  DossierTemporaire temp;
  AutoritesSysteme autorites;
  Systeme(bool dans_dossier, bool dans_bundle) {
    const auto dossier = temp.chemin() / "certs";
    std::filesystem::create_directories(dossier);
    if (dans_dossier) ecrire(dossier / nom_par_hash(ca_pem()), ca_pem());
    // The bundle exists in all cases, empty when it holds no authority, so the cases differ by
    // content and not by a missing file.
    ecrire(temp.chemin() / "bundle.crt", dans_bundle ? ca_pem() : std::string());
    autorites = {(temp.chemin() / "bundle.crt").string(), dossier.string()};
  }
};

TEST(ConfianceTls, LesAutoritesDuSystemeSontCellesDuDossierEtDuBundle) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  struct Cas {
    const char* nom;
    bool dans_dossier, dans_bundle;
    CURLcode attendu;
  };
  // With no authority anywhere the trust object is still built; the refusal comes from the
  // handshake, as a verification error.
  for (const Cas& c : std::vector<Cas>{{"dossier", true, false, CURLE_OK},
                                       {"bundle seul", false, true, CURLE_OK},
                                       {"les deux", true, true, CURLE_OK},
                                       {"ni l'un ni l'autre", false, false, CURLE_PEER_FAILED_VERIFICATION}}) {
    Systeme systeme(c.dans_dossier, c.dans_bundle);
    auto confiance = confiance_tls("", systeme.autorites);
    ASSERT_TRUE(confiance) << confiance.error();
    ASSERT_TRUE(*confiance) << c.nom;
    // Twice: the second connection finds the authority where the first one left it.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(obtenir(confiance->get(), s.origine() + "/"), c.attendu) << c.nom << " " << i;
  }
}

TEST(ConfianceTls, LeBundleLuParUnePremiereConnexionSertAuxConnexionsSimultanees) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  Systeme systeme(false, true);
  auto confiance = confiance_tls("", systeme.autorites);
  ASSERT_TRUE(confiance && *confiance);
  // Starts as a failure, so a thread that never stored its result cannot pass for a success.
  std::vector<CURLcode> codes(6, CURLE_FAILED_INIT);
  std::vector<std::thread> fils;
  // The vector already has its final size, so the references stay valid, and each thread writes
  // its own element without a lock.
  for (auto& code : codes) fils.emplace_back([&] { code = obtenir(confiance->get(), s.origine() + "/"); });
  for (auto& f : fils) f.join();
  for (CURLcode code : codes) EXPECT_EQ(code, CURLE_OK);
}

TEST(ConfianceTls, LeCaDuDeploiementSAjouteAuxAutoritesDuSysteme) {
  ServeurTest s;
  s.repondre([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  // The system brings no authority here, so success can come from the deployment's CA alone.
  Systeme vide(false, false);
  auto avec_ca = confiance_tls(ca_pem(), vide.autorites);
  ASSERT_TRUE(avec_ca && *avec_ca);
  EXPECT_EQ(obtenir(avec_ca->get(), s.origine() + "/"), CURLE_OK);
  // The PEM markers are right and the content is not: the error must come when the trust is built,
  // before any connection.
  auto illisible = confiance_tls("-----BEGIN CERTIFICATE-----\npas un certificat\n-----END CERTIFICATE-----\n", vide.autorites);
  ASSERT_FALSE(illisible);
  EXPECT_EQ(illisible.error(), "certificat_ca illisible");
}

}  // namespace
}  // namespace vxg::test

// The verifier against signatures made by the real minisign tool.
#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <string>

#include "etat/config.hpp"
#include "outils_essai.hpp"
#include "telechargement/minisign.hpp"

namespace fs = std::filesystem;
using namespace vxg;
using namespace vxg::essai;

namespace {

// The exact bytes the user reads.
constexpr const char* texte_signature_invalide = "Signature du fichier invalide : installation bloquée par sécurité.";
constexpr const char* texte_signature_fausse =
    "Fichier refusé : sa signature ne correspond pas (fichier modifié ou corrompu). Rien n'a été installé.";

// Two key pairs and a file, made once for the whole suite (minisign is slow enough to matter).
class Minisign : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dossier_ = new DossierTemporaire();
    for (const char* nom : {"a", "b"}) {
      auto d = dossier_->chemin();
      ASSERT_EQ(executer("minisign -G -W -f -p " + guillemets((d / (std::string(nom) + ".pub")).string()) + " -s " +
                         guillemets((d / (std::string(nom) + ".key")).string()) + " >/dev/null"),
                0);
    }
    std::string donnees;
    for (int i = 0; i < 300000; ++i) donnees += static_cast<char>(i * 31 % 251);
    ecrire_fichier("jeu.zip", donnees);
  }
  static void TearDownTestSuite() { delete dossier_; }

  static fs::path chemin(const std::string& nom) { return dossier_->chemin() / nom; }
  static void ecrire_fichier(const std::string& nom, const std::string& octets) {
    std::ofstream(chemin(nom), std::ios::binary) << octets;
  }
  // Signs `fichier` with key `cle` and returns the signature text.
  static std::string signer(const std::string& fichier, const std::string& cle, const std::string& options = "") {
    auto sig = chemin(fichier + ".minisig");
    EXPECT_EQ(executer("minisign -S " + options + " -s " + guillemets(chemin(cle + ".key").string()) + " -m " +
                       guillemets(chemin(fichier).string()) + " -x " + guillemets(sig.string()) + " >/dev/null"),
              0);
    return lire(sig);
  }
  static CleMinisign cle(const std::string& nom) {
    auto c = lire_fichier_cle(lire(chemin(nom + ".pub")));
    EXPECT_TRUE(c.has_value()) << c.error();
    return c.value_or(CleMinisign{});
  }
  // Feeds the file in uneven chunks, as a network would.
  static std::expected<void, std::string> verifier(const CleMinisign& c, const SignatureMinisign& s,
                                                   const std::string& octets) {
    VerificationMinisign v(c, s);
    for (std::size_t i = 0, pas = 1; i < octets.size(); i += pas, pas = pas * 3 % 65521 + 1)
      v.ajouter(std::string_view(octets).substr(i, pas));
    return v.terminer();
  }

  static inline DossierTemporaire* dossier_ = nullptr;
};

TEST_F(Minisign, SignatureDuSignataireAcceptee) {
  auto texte = signer("jeu.zip", "a", "-t " + guillemets("timestamp:1\tfile:jeu.zip\thashed"));
  auto s = lire_signature(texte);
  ASSERT_TRUE(s.has_value()) << s.error();
  VerificationMinisign v(cle("a"), *s);
  EXPECT_TRUE(v.verifier_entete().has_value());
  EXPECT_EQ(v.nom_fichier(), "jeu.zip");
  EXPECT_TRUE(verifier(cle("a"), *s, lire(chemin("jeu.zip"))).has_value());
}

TEST_F(Minisign, FormesDuCorpsDeSignature) {
  const std::string texte = signer("jeu.zip", "a");
  std::string crlf;
  for (char c : texte) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  struct Cas {
    const char* nom;
    std::string corps;
    bool lisible;
  };
  const Cas cas[] = {
      {"texte", texte, true},
      {"base64 du texte", base64(texte), true},
      {"base64 entouré de blancs", "\n  " + base64(texte) + " \r\n", true},
      {"fins de ligne CRLF", crlf, true},
      {"8192 octets", texte + std::string(8192 - texte.size(), '\n'), true},
      {"8193 octets", texte + std::string(8193 - texte.size(), '\n'), false},
      {"vide", "", false},
      {"trois lignes", texte.substr(0, texte.rfind('\n', texte.size() - 2) + 1), false},
      {"sans commentaire non signé", texte.substr(texte.find('\n') + 1), false},
      {"base64 d'octets non UTF-8", base64("\xff\xfe" + texte), false},
      {"html", "<html><body>404</body></html>", false},
  };
  for (const auto& c : cas) {
    auto s = lire_signature(c.corps);
    EXPECT_EQ(s.has_value(), c.lisible) << c.nom;
    if (s && c.lisible) {
      EXPECT_TRUE(verifier(cle("a"), *s, lire(chemin("jeu.zip"))).has_value()) << c.nom;
    }
  }
}

TEST_F(Minisign, LignesMalFormeesRefusees) {
  const std::string texte = signer("jeu.zip", "a");
  auto remplacer_ligne = [&](int n, const std::string& par) {
    std::string r;
    std::size_t debut = 0;
    for (int i = 0; i < 4; ++i) {
      auto fin = texte.find('\n', debut);
      r += (i == n ? par : texte.substr(debut, fin - debut)) + "\n";
      debut = fin + 1;
    }
    return r;
  };
  const std::string ligne_sig = texte.substr(texte.find('\n') + 1, texte.find('\n', texte.find('\n') + 1) - texte.find('\n') - 1);
  auto brut = *lire_signature(texte);
  std::string autre_algo = "Ex" + std::string(reinterpret_cast<const char*>(brut.id.data()), 8) +
                           std::string(reinterpret_cast<const char*>(brut.signature.data()), 64);
  struct Cas {
    const char* nom;
    std::string corps;
    const char* raison;  // what a bug report quotes
  };
  const Cas cas[] = {
      {"signature vide", remplacer_ligne(1, ""), "signature mal encodée"},
      {"signature tronquée", remplacer_ligne(1, ligne_sig.substr(0, ligne_sig.size() - 4)), "signature mal encodée"},
      {"signature pas en base64", remplacer_ligne(1, std::string(ligne_sig.size(), '*')), "signature mal encodée"},
      {"algorithme inconnu", remplacer_ligne(1, base64(autre_algo)), "algorithme de signature non pris en charge"},
      {"préfixe du commentaire signé", remplacer_ligne(2, "trusted: file:jeu.zip"), "commentaire signé absent"},
      {"signature globale courte", remplacer_ligne(3, base64(std::string(63, 'x'))), "signature globale mal encodée"},
      {"commentaire non signé absent", remplacer_ligne(0, "comment: x"), "commentaire non signé absent"},
      {"trois lignes", texte.substr(0, texte.rfind('\n', texte.size() - 2) + 1), "signature incomplète"},
      {"trop longue", std::string(taille_max_signature + 1, 'x'), "signature trop longue"},
  };
  for (const auto& c : cas) {
    const auto s = lire_signature(c.corps);
    ASSERT_FALSE(s.has_value()) << c.nom;
    EXPECT_EQ(s.error(), c.raison) << c.nom;
  }
}

TEST_F(Minisign, RefusDansLOrdreDeMinisign) {
  const std::string fichier = lire(chemin("jeu.zip"));
  auto par_a = *lire_signature(signer("jeu.zip", "a", "-t " + guillemets("file:jeu.zip")));
  auto par_b = *lire_signature(signer("jeu.zip", "b"));
  auto ancienne = lire_signature(signer("jeu.zip", "a", "-l"));
  ASSERT_TRUE(ancienne.has_value()) << "the older kind still parses: " << ancienne.error();

  // Same identifier as key a, key bytes of key b: only the Ed25519 check can tell.
  CleMinisign usurpee = cle("a");
  usurpee.cle = cle("b").cle;
  auto commentaire_change = par_a;
  commentaire_change.commentaire_signe = "file:autre.zip";
  std::string modifie = fichier;
  modifie[modifie.size() / 2] ^= 1;

  struct Cas {
    const char* nom;
    CleMinisign cle;
    SignatureMinisign signature;
    std::string octets;
    bool entete_ok;
    const char* texte;  // of terminer(); nullptr when it succeeds
  };
  const Cas cas[] = {
      {"clé d'un autre signataire", cle("a"), par_b, fichier, false, texte_signature_invalide},
      {"signature de l'ancien type", cle("a"), *ancienne, fichier, false, texte_signature_invalide},
      {"clé usurpée", usurpee, par_a, fichier, true, texte_signature_fausse},
      {"fichier modifié", cle("a"), par_a, modifie, true, texte_signature_fausse},
      {"fichier tronqué", cle("a"), par_a, fichier.substr(0, fichier.size() - 1), true, texte_signature_fausse},
      {"commentaire signé modifié", cle("a"), commentaire_change, fichier, true, texte_signature_fausse},
      {"tout concorde", cle("a"), par_a, fichier, true, nullptr},
  };
  for (const auto& c : cas) {
    VerificationMinisign v(c.cle, c.signature);
    EXPECT_EQ(v.verifier_entete().has_value(), c.entete_ok) << c.nom;
    auto r = verifier(c.cle, c.signature, c.octets);
    if (c.texte == nullptr)
      EXPECT_TRUE(r.has_value()) << c.nom << ": " << r.error();
    else
      EXPECT_EQ(erreur(r), c.texte) << c.nom;
  }
}

TEST(NomSigne, ChampFile) {
  const std::pair<const char*, std::optional<std::string>> cas[] = {
      {"timestamp:1700000000\tfile:vexora-kestrad.zip\thashed", "vexora-kestrad.zip"},
      {"file:  Jeu Demo.zip \t", "Jeu Demo.zip"},
      {"file:", ""},
      {"file:\tautre", ""},
      {"timestamp:1\tprofile:x\tfile:y", "x"},
      {"timestamp:1\thashed", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [commentaire, attendu] : cas) EXPECT_EQ(nom_signe(commentaire), attendu) << commentaire;
}

TEST(CleMinisign, CleDuDeploiementLisible) {
  auto cle = lire_cle_publique(config_deploiement().cle_publique);
  EXPECT_TRUE(cle.has_value()) << cle.error();
  EXPECT_EQ(config_deploiement().cle_publique.size(), 152u);
}

TEST(CleMinisign, ClesIllisibles) {
  const std::string pub = "untrusted comment: minisign public key\nRWQ=\n";
  const std::pair<std::string, std::string> cas[] = {
      {"pas du base64 !", "Clé de vérification illisible"},
      {base64("\xc3\x28\n"), "Clé de vérification illisible"},
      {base64("une seule ligne\n"), "Clé de vérification illisible : ligne de clé absente"},
      {base64(pub), "Clé de vérification illisible : clé mal encodée (base64 de 42 octets attendu)"},
      {base64("c\n" + base64("Ex" + std::string(40, 'k')) + "\n"),
       "Clé de vérification illisible : algorithme de clé non pris en charge"},
  };
  for (const auto& [entree, texte] : cas) EXPECT_EQ(erreur(lire_cle_publique(entree)), texte) << entree;
}

}  // namespace

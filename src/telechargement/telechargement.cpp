#include "telechargement/telechargement.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>

#include "plateforme/erreur_systeme.hpp"
#include "plateforme/fichiers.hpp"
#include "telechargement/extraction.hpp"
#include "telechargement/minisign.hpp"
#include "telechargement/nom_servi.hpp"
#include "telechargement/origine.hpp"
#include "telechargement/verrou_chemin.hpp"

namespace fs = std::filesystem;

namespace vxg {
namespace {

using Horloge = std::chrono::steady_clock;

// Write buffer of the temporary file: large enough for few system calls, small enough to keep
// memory flat.
constexpr std::size_t tampon_ecriture = 256 * 1024;
constexpr std::uint64_t mio = 1048576;

constexpr const char* prefixe_injoignable = "Serveur Vexora injoignable : ";

bool succes_http(long status) { return status >= 200 && status <= 299; }

std::string systeme(int erreur) { return std::string(std::strerror(erreur)); }

// The detached signature, capped before it is decoded.
std::expected<SignatureMinisign, std::string> obtenir_signature(ClientHttp& client, const url::Url& archive) {
  std::optional<long> status;
  bool trop_long = false;
  std::string corps;
  auto reponse = client.telecharger(
      url_signature(archive).href(),
      [&](const ReponseHttp& r) {
        status = r.status;
        return succes_http(r.status);
      },
      [&](std::string_view morceau) {
        if (corps.size() + morceau.size() > taille_max_signature) {
          trop_long = true;
          return false;
        }
        corps.append(morceau);
        return true;
      });
  if (!status) return std::unexpected(prefixe_injoignable + (reponse ? std::string() : reponse.error()));
  if (!succes_http(*status))
    return std::unexpected("Signature du fichier introuvable sur le serveur (erreur " + std::to_string(*status) +
                           ") : installation bloquée par sécurité.");
  if (trop_long) return std::unexpected(std::string(texte_signature_invalide));
  if (!reponse) return std::unexpected("Signature illisible : " + reponse.error());
  auto signature = lire_signature(corps);
  if (!signature) return std::unexpected(std::string(texte_signature_invalide));
  return signature;
}

// One GET streamed into the temporary file through the digest, then the size and signature checks.
class Reception {
public:
  Reception(const fs::path& temporaire, const CleMinisign& cle, const SignatureMinisign& signature,
            const RapportProgres& progres)
      : temporaire_(temporaire), verification_(cle, signature), progres_(progres) {}

  // Left before the end (an exception): the half-written file goes.
  ~Reception() {
    if (fichier_) {
      fichier_.reset();
      std::error_code ec;
      fs::remove(temporaire_, ec);
    }
  }

  std::expected<void, std::string> executer(ClientHttp& client, const url::Url& adresse) {
    auto reponse = client.telecharger(
        adresse.href(), [this](const ReponseHttp& r) { return entetes(r); },
        [this](std::string_view m) { return morceau(m); });
    if (echec_) return std::unexpected(*echec_);
    if (!reponse)
      return std::unexpected((entetes_vus_ ? "Téléchargement interrompu, réessaie : " : prefixe_injoignable) +
                             reponse.error());
    if (!fichier_) return std::unexpected(std::string(prefixe_injoignable) + "réponse sans en-têtes");
    if (std::fflush(fichier_.get()) != 0) return std::unexpected(systeme(errno));
    if (std::fclose(fichier_.release()) != 0) return std::unexpected(systeme(errno));
    if (progres_) progres_(recu_, attendu_);
    if (attendu_ && *attendu_ != recu_)
      return std::unexpected("Téléchargement interrompu : " + std::to_string(recu_ / mio) + " Mo reçus sur " +
                             std::to_string(*attendu_ / mio) + " Mo. Vérifie ta connexion et relance.");
    return verification_.terminer();
  }

  // After any failure from the file's creation on, the file goes.
  void supprimer_si_cree() {
    fichier_.reset();
    if (!cree_) return;
    std::error_code ec;
    fs::remove(temporaire_, ec);
  }

private:
  bool entetes(const ReponseHttp& r) {
    entetes_vus_ = true;
    if (!succes_http(r.status))
      return refuser("Fichier indisponible sur le serveur (erreur " + std::to_string(r.status) +
                     "). Réessaie dans quelques minutes.");
    if (auto nom = verifier_nom(verification_.nom_fichier(), nom_servi(r.entete("content-disposition"), r.url_finale));
        !nom)
      return refuser(nom.error());
    attendu_ = r.taille();
    std::error_code ec;
    fs::create_directories(temporaire_.parent_path(), ec);
    if (ec) return refuser(texte_erreur(ec));
    // A leftover of an interrupted run goes first (a folder is not ours to remove): the file is
    // then made anew by this call alone.
    if (!fs::is_directory(fs::symlink_status(temporaire_, ec))) fs::remove(temporaire_, ec);
    auto ouvert = creer_fichier_exclusif(temporaire_);
    if (!ouvert) return refuser("Écriture impossible : " + ouvert.error());
    fichier_ = std::move(*ouvert);
    cree_ = true;
    std::setvbuf(fichier_.get(), nullptr, _IOFBF, tampon_ecriture);
    if (auto entete = verification_.verifier_entete(); !entete) return refuser(entete.error());
    horloge_ = Horloge::now();
    return true;
  }

  bool morceau(std::string_view m) {
    verification_.ajouter(m);
    if (std::fwrite(m.data(), 1, m.size(), fichier_.get()) != m.size())
      return refuser("Écriture impossible : " + systeme(errno));
    recu_ += m.size();
    auto maintenant = Horloge::now();
    if (std::chrono::duration_cast<std::chrono::milliseconds>(maintenant - horloge_).count() >= intervalle_progres_ms) {
      horloge_ = maintenant;
      if (progres_) progres_(recu_, attendu_);
    }
    return true;
  }

  bool refuser(std::string texte) {
    echec_ = std::move(texte);
    return false;
  }

  fs::path temporaire_;
  VerificationMinisign verification_;
  const RapportProgres& progres_;
  Fichier fichier_;
  bool cree_ = false;
  bool entetes_vus_ = false;
  std::optional<std::string> echec_;
  std::optional<std::uint64_t> attendu_;
  std::uint64_t recu_ = 0;
  Horloge::time_point horloge_;
};

}  // namespace

fs::path chemin_temporaire(const fs::path& staging, const fs::path& destination) {
  std::string nom = "archive";
  for (const auto& composant : destination.lexically_normal()) {
    if (composant.empty() || composant == "." || composant == destination.root_path()) continue;
    nom = composant == ".." ? "archive" : texte_chemin(composant);
  }
  return staging / chemin_texte(nom + ".zip.part");
}

namespace {

std::expected<void, std::string> installer_sous_verrou(ClientHttp& client, const Config& config, const std::string& url,
                                                       const fs::path& temporaire, const fs::path& destination,
                                                       const RapportProgres& progres) {
  auto adresse = verifier_origine(url, config.origine_service);
  if (!adresse) return std::unexpected(adresse.error());
  auto cle = lire_cle_publique(config.cle_publique);
  if (!cle) return std::unexpected(cle.error());
  auto signature = obtenir_signature(client, *adresse);
  if (!signature) return std::unexpected(signature.error());

  {
    Reception reception(temporaire, *cle, *signature, progres);
    if (auto recu = reception.executer(client, *adresse); !recu) {
      reception.supprimer_si_cree();
      return recu;
    }
  }

  std::expected<void, std::string> resultat;
  try {
    resultat = extraire_archive(temporaire, destination);
  } catch (const std::exception& e) {
    resultat = std::unexpected(std::string("Installation interrompue : ") + e.what());
  } catch (...) {
    resultat = std::unexpected(std::string("Installation interrompue : erreur inconnue"));
  }
  std::error_code ec;
  fs::remove(temporaire, ec);
  return resultat;
}

}  // namespace

std::expected<void, std::string> installer_archive(ClientHttp& client, const Config& config, const std::string& url,
                                                   const fs::path& staging, const fs::path& destination,
                                                   const RapportProgres& progres) {
  try {
    const fs::path temporaire = chemin_temporaire(staging, destination);
    telechargement::VerrouChemin garde(temporaire);
    return installer_sous_verrou(client, config, url, temporaire, destination, progres);
  } catch (const std::exception& e) {
    return std::unexpected(std::string("Installation interrompue : ") + e.what());
  }
}

}  // namespace vxg

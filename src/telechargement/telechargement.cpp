#include "telechargement/telechargement.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "plateforme/fichiers.hpp"
#include "telechargement/extraction.hpp"
#include "telechargement/minisign.hpp"
#include "telechargement/nom_servi.hpp"
#include "telechargement/origine.hpp"
#include "telechargement/reprise.hpp"
#include "telechargement/verrou_chemin.hpp"

namespace fs = std::filesystem;

namespace vxg {
namespace {

using Horloge = std::chrono::steady_clock;

// Write buffer of the temporary file: large enough for few system calls, small enough to keep
// memory flat.
constexpr std::size_t tampon_ecriture = 256 * 1024;
// Reads of a kept part fed to the digest before the rest is asked.
constexpr std::size_t tampon_lecture = 1024 * 1024;
constexpr std::uint64_t mio = 1048576;

bool succes_http(long status) { return status >= 200 && status <= 299; }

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
  if (!status) return echec<Erreur::injoignable>(reponse ? std::string() : reponse.error());
  if (!succes_http(*status))
    return echec<Erreur::signature_introuvable>(std::to_string(*status));
  if (trop_long) return echec<Erreur::signature_invalide>();
  if (!reponse) return echec<Erreur::signature_illisible>(reponse.error());
  auto signature = lire_signature(corps);
  if (!signature) return echec<Erreur::signature_invalide>();
  return signature;
}

// One GET streamed into the temporary file through the digest, then the size and signature checks.
// The file may continue a kept part (reprendre): the rest is asked with a range, and a whole body
// in answer starts the file over.
class Reception {
public:
  Reception(const fs::path& temporaire, const CleMinisign& cle, const SignatureMinisign& signature,
            const RapportProgres& progres)
      : temporaire_(temporaire), cle_(cle), signature_(signature), progres_(progres) {
    verification_.emplace(cle_, signature_);
  }

  // Left before the end (an exception): what this reception wrote goes.
  ~Reception() {
    if (fichier_) {
      fichier_.reset();
      if (touche_) telechargement::oublier_partiel(temporaire_);
    }
  }

  // Feeds the kept part to the digest and keeps it open to append the rest. A part that cannot
  // be read is forgotten, and the download starts from zero.
  void reprendre(const telechargement::Partiel& partiel) {
    std::uint64_t lu = 0;
    if (auto ouvert = rouvrir_fichier(temporaire_)) {
      fichier_ = std::move(*ouvert);
      std::setvbuf(fichier_.get(), nullptr, _IOFBF, tampon_ecriture);
      std::vector<char> tampon(tampon_lecture);
      while (std::size_t n = std::fread(tampon.data(), 1, tampon.size(), fichier_.get())) {
        verification_->ajouter(std::string_view(tampon.data(), n));
        lu += n;
      }
      // Reading then writing one stream needs a positioning call in between.
      if (std::ferror(fichier_.get()) || !aller_a(fichier_.get(), 0, SEEK_END)) lu = 0;
    }
    if (lu == 0) {
      fichier_.reset();
      verification_.emplace(cle_, signature_);
      telechargement::oublier_partiel(temporaire_);
      return;
    }
    reprise_ = telechargement::Partiel{lu, partiel.fiche};
  }

  std::expected<void, std::string> executer(ClientHttp& client, const url::Url& adresse) {
    std::vector<std::string> entetes_plage;
    if (reprise_) {
      entetes_plage.push_back("Range: bytes=" + std::to_string(reprise_->taille) + "-");
      if (reprise_->fiche.validateur) entetes_plage.push_back("If-Range: " + *reprise_->fiche.validateur);
    }
    auto reponse = client.telecharger(
        adresse.href(), [this](const ReponseHttp& r) { return entetes(r); },
        [this](std::string_view m) { return morceau(m); }, entetes_plage);
    if (echec_) return std::unexpected(*echec_);
    if (!reponse) {
      // Cut while the body came (network, stall): what arrived is kept for the next attempt.
      coupe_ = entetes_vus_ && touche_ && fichier_;
      return entetes_vus_ ? echec<Erreur::telechargement_interrompu>(reponse.error())
                          : echec<Erreur::injoignable>(reponse.error());
    }
    if (!fichier_ || !touche_) return echec<Erreur::injoignable>(texte_de<Erreur::sans_entetes>());
    if (std::fflush(fichier_.get()) != 0) return echec<Erreur::systeme>(texte_errno(errno));
    if (std::fclose(fichier_.release()) != 0) return echec<Erreur::systeme>(texte_errno(errno));
    if (progres_) progres_(recu_, attendu_);
    if (attendu_ && *attendu_ != recu_)
      return echec<Erreur::telechargement_incomplet>(std::to_string(recu_ / mio), std::to_string(*attendu_ / mio));
    return verification_->terminer();
  }

  // The server answered the range in a way that only a request from zero mends (nothing to
  // continue, or another range than asked).
  bool recommencer() const { return recommencer_; }

  // After a failure: a body cut short keeps what arrived; a kept part this reception did not
  // touch stays as it was; anything else it wrote goes.
  void conclure_echec() {
    fichier_.reset();  // what was received and buffered reaches the file
    if (coupe_ || !touche_) return;
    telechargement::oublier_partiel(temporaire_);
  }

private:
  bool entetes(const ReponseHttp& r) {
    entetes_vus_ = true;
    if (reprise_ && r.status == 416) return refuser_pour_recommencer();
    if (!succes_http(r.status))
      return refuser(texte_de<Erreur::fichier_indisponible>(std::to_string(r.status)));
    if (auto nom = verifier_nom(verification_->nom_fichier(), nom_servi(r.entete("content-disposition"), r.url_finale));
        !nom)
      return refuser(nom.error());
    if (reprise_ && r.status == 206) return continuer(r);
    if (reprise_) {
      // A whole body for a range: the kept part is of no use any more.
      fichier_.reset();
      reprise_.reset();
      verification_.emplace(cle_, signature_);
    }
    return commencer(r);
  }

  bool commencer(const ReponseHttp& r) {
    attendu_ = r.taille();
    std::error_code ec;
    fs::create_directories(temporaire_.parent_path(), ec);
    if (ec) return refuser(texte_de<Erreur::systeme>(texte_erreur(ec)));
    touche_ = true;
    // A leftover of an interrupted run goes first: the file is then made anew by this call alone.
    telechargement::oublier_partiel(temporaire_);
    // The record goes before any byte, so that a part on disk always says what it is the beginning
    // of. Without it (a full disk) the download goes on, it just cannot be continued.
    (void)telechargement::ecrire_fiche(temporaire_, {telechargement::identite_signature(signature_),
                                                     telechargement::validateur(r), attendu_});
    auto ouvert = creer_fichier_exclusif(temporaire_);
    if (!ouvert) return refuser(texte_de<Erreur::ecriture_detail>(ouvert.error()));
    fichier_ = std::move(*ouvert);
    std::setvbuf(fichier_.get(), nullptr, _IOFBF, tampon_ecriture);
    if (auto entete = verification_->verifier_entete(); !entete) return refuser(entete.error());
    horloge_ = Horloge::now();
    return true;
  }

  // A 206 is used only when it starts exactly where the kept part ends and runs to the end of the
  // file the record knows.
  bool continuer(const ReponseHttp& r) {
    const auto plage = telechargement::lire_plage(r.entete("content-range").value_or(""));
    const auto longueur = r.taille();
    if (!plage || plage->debut != reprise_->taille || plage->fin + 1 != plage->total ||
        (reprise_->fiche.total && *reprise_->fiche.total != plage->total) ||
        (longueur && *longueur != plage->total - plage->debut))
      return refuser_pour_recommencer();
    touche_ = true;
    if (auto entete = verification_->verifier_entete(); !entete) return refuser(entete.error());
    attendu_ = plage->total;
    recu_ = reprise_->taille;
    // The bar starts from what was kept.
    if (progres_) progres_(recu_, attendu_);
    horloge_ = Horloge::now();
    return true;
  }

  bool morceau(std::string_view m) {
    verification_->ajouter(m);
    if (std::fwrite(m.data(), 1, m.size(), fichier_.get()) != m.size())
      return refuser(texte_de<Erreur::ecriture_detail>(texte_errno(errno)));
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

  bool refuser_pour_recommencer() {
    recommencer_ = true;
    touche_ = true;
    return refuser(texte_de<Erreur::telechargement_interrompu>(texte_de<Erreur::reprise_refusee>()));
  }

  fs::path temporaire_;
  const CleMinisign& cle_;
  const SignatureMinisign& signature_;
  std::optional<VerificationMinisign> verification_;
  const RapportProgres& progres_;
  Fichier fichier_;
  std::optional<telechargement::Partiel> reprise_;
  bool touche_ = false;  // this reception created, replaced or extended the part
  bool coupe_ = false;
  bool recommencer_ = false;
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

  // Another version's part, or one too old, goes here; one of this very file is continued.
  auto partiel = telechargement::partiel_a_reprendre(temporaire, telechargement::identite_signature(*signature));
  for (bool premier = true;; premier = false) {
    Reception reception(temporaire, *cle, *signature, progres);
    if (partiel && premier) reception.reprendre(*partiel);
    auto recu = reception.executer(client, *adresse);
    if (recu) break;
    reception.conclure_echec();
    if (premier && reception.recommencer()) continue;
    return recu;
  }

  std::expected<void, std::string> resultat;
  try {
    resultat = extraire_archive(temporaire, destination);
  } catch (const std::exception& e) {
    resultat = echec<Erreur::installation_interrompue>(e.what());
  } catch (...) {
    resultat = echec<Erreur::installation_interrompue>(texte_de<Erreur::erreur_inconnue>());
  }
  telechargement::oublier_partiel(temporaire);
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
    return echec<Erreur::installation_interrompue>(e.what());
  }
}

}  // namespace vxg

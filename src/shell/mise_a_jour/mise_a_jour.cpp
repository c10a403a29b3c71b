/*
 * Asks the service for a newer version and, once one is chosen, downloads and installs it. The
 * first function turns the manifest's answer into an offer; the second takes that offer, settles
 * the refusals that need no network, then streams the body into a temporary file and the signature
 * check together. The file is put in place only after the size, the close and the signature have
 * all passed, in that order.
 */
#include "shell/mise_a_jour/mise_a_jour.hpp"

#include "erreurs/erreurs.hpp"
#include "http/client_http.hpp"
#include "shell/mise_a_jour/installation_paquet.hpp"
#include "shell/mise_a_jour/fichier_temporaire.hpp"
#include "shell/mise_a_jour/remplacement.hpp"
#include "telechargement/minisign.hpp"

namespace vxg::shell {
namespace fs = std::filesystem;

std::expected<std::optional<MiseAJourOfferte>, std::string> chercher_mise_a_jour(ClientHttp& client,
                                                                                const Config& config) {
  auto reponse = client.obtenir(config.origine_service + std::string(chemin_manifeste));
  if (!reponse) return echec<Erreur::maj_echec>(reponse.error());
  if (reponse->first.status != 200)
    return echec<Erreur::manifeste_reponse>(std::to_string(reponse->first.status));
  return lire_manifeste(reponse->second, version_programme, cible_programme);
}

std::expected<void, std::string> installer_mise_a_jour(ClientHttp& client, const Config& config,
                                                       const MiseAJourOfferte& offre, const fs::path& executable,
                                                       const RappelProgres& progres) {
  if (auto ici = verifier_installation(lire_faits_installation(executable)); !ici) return ici;
  auto cle = lire_cle_publique(config.cle_publique);
  if (!cle) return std::unexpected(cle.error());
  auto signature = lire_signature(offre.signature);
  if (!signature) return std::unexpected(texte_de<Erreur::signature_invalide>());
  VerificationMinisign verification(*cle, *signature);
  // A signature made with another key fails here, before any byte is downloaded.
  if (auto entete = verification.verifier_entete(); !entete) return entete;

  // The executable's path is passed because mettre_en_place refuses a file whose parent folder is
  // not the program's own.
  auto fichier = FichierTemporaire::creer(executable);
  if (!fichier) return std::unexpected(fichier.error());
  // The callbacks can only answer false to stop the transfer, so they leave their reason here; it
  // is read before `fin`, whose own error would hide the real cause.
  std::optional<std::string> erreur;
  std::optional<std::uint64_t> total;
  std::uint64_t recu = 0;
  bool corps_commence = false;
  auto fin = client.telecharger(
      offre.url,
      [&](const ReponseHttp& r) {
        if (r.status != 200) {
          erreur = texte_de<Erreur::maj_reponse>(std::to_string(r.status));
          return false;
        }
        total = r.taille();
        corps_commence = true;
        progres(0, total);
        return true;
      },
      [&](std::string_view morceau) {
        if (auto ecrit = fichier->ecrire(morceau); !ecrit) {
          erreur = texte_de<Erreur::maj_ecriture>(ecrit.error());
          return false;
        }
        verification.ajouter(morceau);
        recu += morceau.size();
        progres(recu, total);
        return true;
      });
  if (erreur) return std::unexpected(*erreur);
  // Cut or stalled mid-body (the client gives up on a silent server): the installer's words.
  if (!fin && corps_commence) return echec<Erreur::telechargement_interrompu>(fin.error());
  if (!fin) return echec<Erreur::maj_echec>(fin.error());
  // With 1000 bytes announced and 900 received, this reports an incomplete download rather than a
  // bad signature; when no size was announced, only the signature check can tell.
  if (total && recu != *total) return echec<Erreur::maj_incomplete>();
  // Closing comes before mettre_en_place, which on Windows opens the file with no sharing and
  // would fail while a write handle remained.
  if (auto ferme = fichier->fermer(); !ferme) return echec<Erreur::maj_ecriture>(ferme.error());
  if (auto verdict = verification.terminer(); !verdict) return verdict;
  return mettre_en_place(executable, fichier->remettre());
}

}  // namespace vxg::shell

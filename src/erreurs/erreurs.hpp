#pragma once
// Every error the program can answer, in one table. On the wire an error stays a bare French string;
// the table gives each one a stable code, its French text with its variable parts named in braces
// ("{e}", "{port}"), and who reads it:
//   code        a word the front end turns into a sentence of its own ("j.err.<code>");
//   phrase      a sentence for the user, shown translated ("err.<code>");
//   diagnostic  a detail for a bug report: the user reads "Erreur interne" with it, never the word.
// Errors are built only from here (`echec<Erreur::…>(…)`), so that the front end's translations and
// `vexora-games erreurs` can never miss one. Each room keeps its own list, in the order of the build.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vxg {

enum class Genre : std::uint8_t { code, phrase, diagnostic };

// X(code, genre, "texte")
#define VXG_ERREURS_COMMUNES(X)                                    \
  X(erreur_interne, diagnostic, "erreur interne")                  \
  X(systeme, diagnostic, "{e}")

#define VXG_ERREURS_TEXTE(X)
#define VXG_ERREURS_URL(X)
#define VXG_ERREURS_PLATEFORME(X)
#define VXG_ERREURS_ETAT(X)
#define VXG_ERREURS_CATALOGUE(X)
#define VXG_ERREURS_RELAIS(X)                                                                              \
  X(adresse, code, "adresse")                                                                              \
  X(adresse_refusee, phrase, "adresse refusée")                                                            \
  X(appel_absent, code, "appel_absent")                                                                    \
  X(envoi_en_cours, code, "envoi_en_cours")                                                                \
  X(relais_sans_fil, diagnostic, "relais : aucun fil d'exécution")                                         \
  X(port_occupe, phrase, "Le port {port} est déjà utilisé ({e}). Vexora Games est peut-être déjà ouvert.")
#define VXG_ERREURS_SERVICE(X)
#define VXG_ERREURS_TELECHARGEMENT(X)
#define VXG_ERREURS_INSTALLATION(X)                                                          \
  X(session, code, "session")                                                                \
  X(non_possede, code, "non_possede")                                                        \
  X(non_installe, code, "non_installe")                                                      \
  X(absent, code, "absent")                                                                  \
  X(fermer_avant_desinstaller, phrase, "Ferme le jeu avant de le désinstaller.")             \
  X(limite_refusee, phrase, "Limite refusée : indique un nombre de Mo/s entre 0,1 et 1000.") \
  X(limite_active_refusee, phrase, "Réglage refusé : « active » doit valoir true ou false.") \
  X(lancement, phrase, "Lancement impossible : {e}")
#define VXG_ERREURS_APP(X)                                                                                    \
  X(commande_objet, phrase, "commande {commande} : les arguments doivent former un objet JSON")               \
  X(commande_argument_manquant, phrase, "commande {commande} : argument « {argument} » manquant")             \
  X(commande_argument_chaine, phrase, "commande {commande} : l'argument « {argument} » doit être une chaîne") \
  X(commande_inconnue, phrase, "commande inconnue : {commande}")                                              \
  X(client_http, diagnostic, "client http")
#define VXG_ERREURS_SHELL(X)                                                                                  \
  X(maj_paquet, phrase,                                                                                       \
    "Vexora Games a été installé par le gestionnaire de paquets du système : ses "                            \
    "mises à jour arrivent par lui (par exemple « sudo apt upgrade »).")                                      \
  X(maj_dossier_protege, phrase,                                                                              \
    "Vexora Games est installé dans un dossier où tu ne peux pas écrire : ses mises à jour "                  \
    "passent par le gestionnaire de paquets, ou par la personne qui l’a installé.")                           \
  X(maj_en_cours, phrase, "Une mise à jour est déjà en cours.")                                               \
  X(maj_absente, phrase, "Aucune mise à jour à installer : recherche d'abord une mise à jour.")               \
  X(maj_incomplete, phrase, "mise à jour : téléchargement incomplet")                                         \
  X(dossier_introuvable, phrase, "Dossier introuvable : {chemin}")                                            \
  X(manifeste_illisible, diagnostic, "manifeste de mise à jour illisible")                                    \
  X(manifeste_sans_version, diagnostic, "manifeste de mise à jour sans version")                              \
  X(manifeste_reponse, diagnostic, "manifeste de mise à jour : réponse {status}")                             \
  X(maj_non_publiee, diagnostic, "aucune mise à jour publiée pour {cible}")                                   \
  X(maj_adresse_refusee, diagnostic, "adresse de mise à jour refusée : {adresse}")                            \
  X(version_illisible, diagnostic, "version illisible : {version}")                                           \
  X(maj_echec, diagnostic, "mise à jour : {e}")                                                               \
  X(maj_reponse, diagnostic, "mise à jour : le serveur a répondu {status}")                                   \
  X(maj_ecriture, diagnostic, "mise à jour : écriture impossible : {e}")                                      \
  X(maj_fichier_temporaire, diagnostic, "mise à jour : {e} ({chemin})")                                       \
  X(maj_pas_un_programme, diagnostic, "mise à jour : le fichier reçu n'est pas un programme pour ce système") \
  X(maj_hors_du_dossier, diagnostic,                                                                          \
    "mise à jour : le nouveau programme doit être "                                                           \
    "dans le dossier du programme")                                                                           \
  X(maj_precedent_impossible, diagnostic,                                                                     \
    "mise à jour : impossible de garder l'ancien "                                                            \
    "programme pour y revenir")                                                                               \
  X(maj_fichier, diagnostic, "mise à jour : {chemin} : {e}")                                                  \
  X(maj_droits, diagnostic, "mise à jour : droits : {e}")                                                     \
  X(maj_disque, diagnostic, "mise à jour : écriture : {e}")                                                   \
  X(maj_remplacement, diagnostic, "mise à jour : remplacement de {chemin} : {e}")                             \
  X(maj_sans_programme, diagnostic, "mise à jour impossible : programme introuvable")                         \
  X(programme_introuvable, diagnostic, "programme introuvable : {e}")                                         \
  X(retour_impossible, diagnostic, "{e} ; retour au programme précédent impossible : {raison}")               \
  X(retour_echoue, diagnostic, "{e} ; programme précédent : {raison}")                                        \
  X(redemarrage_sans_programme, diagnostic, "redémarrage impossible : programme introuvable")                 \
  X(demarrage_sans_affichage, diagnostic, "Vexora Games n'a pas pu démarrer : aucun affichage disponible")    \
  X(appel_refuse, diagnostic, "appel refusé : seule la page de l'application peut appeler le programme")      \
  X(appel_abandonne, diagnostic, "appel abandonné")                                                           \
  X(message_illisible, diagnostic, "message illisible")                                                       \
  X(message_sans_identifiant, diagnostic, "message sans identifiant")                                         \
  X(message_sans_type, diagnostic, "message sans type")                                                       \
  X(message_chaine, diagnostic, "{type} : « {nom} » doit être une chaîne")                                    \
  X(action_inconnue, diagnostic, "action inconnue : {type}.{action}")                                         \
  X(fenetre_absente, diagnostic, "fenêtre absente")                                                           \
  X(action_fenetre_inconnue, diagnostic, "action de fenêtre inconnue")                                        \
  X(adresse_non_ouvrable, diagnostic,                                                                         \
    "adresse refusée : seules les adresses http, "                                                            \
    "https, mailto et tel s'ouvrent")                                                                         \
  X(adresse_illisible, diagnostic, "adresse refusée : adresse illisible")                                     \
  X(ressource_illisible, diagnostic, "ressource {chemin} illisible")                                          \
  X(actifs_dossier, diagnostic, "dossier introuvable : {chemin}")                                             \
  X(actifs_lecture, diagnostic, "lecture impossible : {chemin}")                                              \
  X(actifs_lecture_dossier, diagnostic, "lecture impossible : {chemin} : {e}")                                \
  X(actifs_ecriture, diagnostic, "écriture impossible : {chemin}")                                            \
  X(actifs_brotli, diagnostic, "compression Brotli impossible")                                               \
  X(actifs_chemin, diagnostic, "chemin inutilisable pour la table : {chemin}")

#define VXG_ERREURS(X)                                                                                      \
  VXG_ERREURS_COMMUNES(X) VXG_ERREURS_TEXTE(X) VXG_ERREURS_URL(X) VXG_ERREURS_PLATEFORME(X)                 \
  VXG_ERREURS_ETAT(X) VXG_ERREURS_CATALOGUE(X) VXG_ERREURS_RELAIS(X) VXG_ERREURS_SERVICE(X)                 \
  VXG_ERREURS_TELECHARGEMENT(X) VXG_ERREURS_INSTALLATION(X) VXG_ERREURS_APP(X) VXG_ERREURS_SHELL(X)

enum class Erreur : std::uint16_t {
#define VXG_ERREUR_ID(code, genre, texte) code,
  VXG_ERREURS(VXG_ERREUR_ID)
#undef VXG_ERREUR_ID
};

struct EntreeErreur {
  std::string_view code;
  Genre genre;
  std::string_view texte;
};

inline constexpr std::array table_erreurs{
#define VXG_ERREUR_ENTREE(code, genre, texte) EntreeErreur{#code, Genre::genre, texte},
    VXG_ERREURS(VXG_ERREUR_ENTREE)
#undef VXG_ERREUR_ENTREE
};

constexpr const EntreeErreur& entree(Erreur e) { return table_erreurs[static_cast<std::size_t>(e)]; }

// A variable part is "{" then a name of lower-case letters, digits or "_", then "}".
constexpr std::size_t longueur_variable(std::string_view texte, std::size_t i) {
  if (texte[i] != '{') return 0;
  std::size_t j = i + 1;
  while (j < texte.size() && ((texte[j] >= 'a' && texte[j] <= 'z') || (texte[j] >= '0' && texte[j] <= '9') || texte[j] == '_')) ++j;
  return j > i + 1 && j < texte.size() && texte[j] == '}' ? j + 1 - i : 0;
}

constexpr std::size_t nombre_variables(std::string_view texte) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < texte.size(); ++i)
    if (std::size_t l = longueur_variable(texte, i)) {
      ++n;
      i += l - 1;
    }
  return n;
}

// The text with its variable parts filled in order.
std::string remplir_erreur(std::string_view modele, std::initializer_list<std::string_view> valeurs);

// The French text of an error, its variable parts in the order they appear; their number is checked
// when the program is built.
template <Erreur e, class... Valeurs>
std::string texte_de(const Valeurs&... valeurs) {
  static_assert(sizeof...(Valeurs) == nombre_variables(entree(e).texte), "wrong number of variable parts for this error");
  return remplir_erreur(entree(e).texte, {std::string_view(valeurs)...});
}

template <Erreur e, class... Valeurs>
std::unexpected<std::string> echec(const Valeurs&... valeurs) {
  return std::unexpected(texte_de<e>(valeurs...));
}

// The whole table as JSON (`vexora-games erreurs`): [{"code","genre","texte","variables"}…].
std::string table_erreurs_json();

}  // namespace vxg

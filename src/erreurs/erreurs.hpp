/*
 * Expands one master list of rows twice, into an enum and into a constexpr array, so that an
 * `Erreur` value is also the index of its own row. `echec` passes its values to `texte_de`, which
 * finds the row while the program is being compiled, refuses a wrong number of values, and has
 * `remplir_erreur` build the final string. `echec` then wraps that string in `std::unexpected`,
 * ready to be returned from a function whose result is a `std::expected` with a string error. From
 * there on the error is its text alone: neither its code nor its genre travels with it. The header
 * holds constant data and no mutable state, so calls need no particular order.
 */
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
#include <span>
#include <string>
#include <string_view>

namespace vxg {

// The enumerators are written bare in the rows and pasted after `Genre::` when the table is built.
// A misspelt genre therefore stops the build, and renaming an enumerator means changing every row
// that uses it.
enum class Genre : std::uint8_t { code, phrase, diagnostic };

// X(code, genre, "texte")
#define VXG_ERREURS_COMMUNES(X)                                    \
  X(erreur_interne, diagnostic, "erreur interne")                  \
  X(systeme, diagnostic, "{e}")

// An empty list expands to nothing, so the master list can name it like the others. It stands
// second in the order: the first row added here would take number 2 and push every later error up
// by one.
#define VXG_ERREURS_TEXTE(X)
// Two rows of this list take a value, `url_hote_invalide` and `idna_refus_libidn2`; the others are
// built with no argument. Every line but the last must end with a backslash, and a `//` comment
// between rows would swallow the rest of the list, because lines are joined before comments are
// removed.
#define VXG_ERREURS_URL(X)                                                                                         \
  X(url_relative_sans_chemin, diagnostic, "URL invalide : référence relative à une URL sans chemin hiérarchique")  \
  X(url_schema_manquant, diagnostic, "URL invalide : schéma manquant")                                             \
  X(url_hote_manquant_apres_identifiants, diagnostic, "URL invalide : hôte manquant après les identifiants")       \
  X(url_hote_manquant, diagnostic, "URL invalide : hôte manquant")                                                 \
  X(url_hote_invalide, diagnostic, "URL invalide : {e}")                                                           \
  X(url_port_trop_grand, diagnostic, "URL invalide : port supérieur à 65535")                                      \
  X(url_port_non_numerique, diagnostic, "URL invalide : port non numérique")                                       \
  X(hote_vide, diagnostic, "hôte vide")                                                                            \
  X(hote_caractere_interdit, diagnostic, "hôte invalide : caractère interdit")                                     \
  X(hote_caractere_interdit_domaine, diagnostic, "hôte invalide : caractère interdit dans un nom de domaine")      \
  X(idna_refus_libidn2, diagnostic, "nom de domaine invalide : refusé par libidn2 ({e})")                          \
  X(idna_punycode_invalide, diagnostic, "nom de domaine invalide : Punycode invalide")                             \
  X(idna_punycode_ascii, diagnostic, "nom de domaine invalide : Punycode sans caractère non ASCII")                \
  X(idna_punycode_non_canonique, diagnostic, "nom de domaine invalide : étiquette Punycode non canonique")         \
  X(idna_caractere_nul, diagnostic, "nom de domaine invalide : caractère nul")                                     \
  X(ipv4_plus_de_quatre_parties, diagnostic, "adresse IPv4 invalide : plus de quatre parties")                     \
  X(ipv4_partie_non_numerique, diagnostic, "adresse IPv4 invalide : partie non numérique")                         \
  X(ipv4_partie_trop_grande, diagnostic, "adresse IPv4 invalide : partie supérieure à 255")                        \
  X(ipv4_hors_limites, diagnostic, "adresse IPv4 invalide : valeur hors limites")                                  \
  X(ipv6_crochet_manquant, diagnostic, "adresse IPv6 invalide : « ] » manquant")                                   \
  X(ipv6_deux_points_en_tete, diagnostic, "adresse IPv6 invalide : « : » isolé en tête")                           \
  X(ipv6_plus_de_huit_groupes, diagnostic, "adresse IPv6 invalide : plus de huit groupes")                         \
  X(ipv6_compression_en_double, diagnostic, "adresse IPv6 invalide : « :: » en double")                            \
  X(ipv6_groupe_ipv4_vide, diagnostic, "adresse IPv6 invalide : groupe IPv4 vide")                                 \
  X(ipv6_ipv4_mal_placee, diagnostic, "adresse IPv6 invalide : adresse IPv4 intégrée mal placée")                  \
  X(ipv6_ipv4_mal_formee, diagnostic, "adresse IPv6 invalide : adresse IPv4 intégrée mal formée")                  \
  X(ipv6_ipv4_zero_en_tete, diagnostic, "adresse IPv6 invalide : zéro en tête dans l'adresse IPv4 intégrée")       \
  X(ipv6_octet_ipv4_trop_grand, diagnostic, "adresse IPv6 invalide : octet IPv4 supérieur à 255")                  \
  X(ipv6_ipv4_incomplete, diagnostic, "adresse IPv6 invalide : adresse IPv4 intégrée incomplète")                  \
  X(ipv6_deux_points_final, diagnostic, "adresse IPv6 invalide : « : » final")                                     \
  X(ipv6_caractere_inattendu, diagnostic, "adresse IPv6 invalide : caractère inattendu")                           \
  X(ipv6_moins_de_huit_groupes, diagnostic, "adresse IPv6 invalide : moins de huit groupes")
// `erreur_windows` is the one row here with a variable part, and its value must already be text,
// so a numeric code is formatted by the caller. A row such as `fork` does not clash with the
// system function of that name, because its enumerator is scoped and must be written
// `Erreur::fork`.
#define VXG_ERREURS_PLATEFORME(X)                                                                         \
  X(fork, diagnostic, "fork")                                                                             \
  X(dossier_personnel, phrase, "dossier personnel introuvable (HOME)")                                    \
  X(dossier_localappdata, phrase, "dossier LocalAppData introuvable")                                     \
  X(ouverture, phrase, "ouverture impossible")                                                            \
  X(erreur_windows, diagnostic, "erreur {code}")                                                          \
  X(processus_enfants_windows, diagnostic, "fin des processus enfants non prise en charge sous Windows")  \
  X(remplacement_processus_windows, diagnostic, "remplacement du processus non pris en charge sous Windows")
// Neither row takes a value, whatever detail the caller has at hand. Adding a `{e}` to one of
// these texts would stop the build at every `echec` that names it, until each call passes a value.
#define VXG_ERREURS_ETAT(X)                                                 \
  X(verrou_casse, diagnostic, "poisoned lock: another task failed inside")  \
  X(lecture, phrase, "lecture impossible")
// Rows that name a key take it as their single value:
// `echec<Erreur::catalogue_cle_manquante>("port")` gives "clé manquante : port". Because the
// number of values is fixed for each row, the same complaint with and without a key needs two
// rows, as with `catalogue_objet_attendu` and `catalogue_objet_attendu_pour`.
#define VXG_ERREURS_CATALOGUE(X)                                               \
  X(jeu_inconnu, phrase, "Jeu inconnu")                                        \
  X(catalogue_json_invalide, diagnostic, "JSON invalide")                      \
  X(catalogue_cle_en_double, diagnostic, "clé en double : {cle}")              \
  X(catalogue_cle_manquante, diagnostic, "clé manquante : {cle}")              \
  X(catalogue_chaine_attendue, diagnostic, "chaîne attendue : {cle}")          \
  X(catalogue_tableau_attendu, diagnostic, "tableau attendu : {cle}")          \
  X(catalogue_entier_attendu, diagnostic, "entier attendu : {cle}")            \
  X(catalogue_objet_attendu, diagnostic, "objet attendu")                      \
  X(catalogue_objet_attendu_pour, diagnostic, "objet attendu : {cle}")         \
  X(catalogue_objet_attendu_dans_jeux, diagnostic, "objet attendu dans jeux")  \
  X(catalogue_port_hors_limites, diagnostic, "port hors de 0..65535")
// In the rows of genre `code` the text repeats the code letter for letter, since that word is what
// gets sent; change both together. `port_occupe` takes two values, the port first and the cause
// second. Values are matched by position and not by name, so swapping them still compiles and
// gives a wrong sentence.
#define VXG_ERREURS_RELAIS(X)                                                                              \
  X(adresse, code, "adresse")                                                                              \
  X(adresse_refusee, phrase, "adresse refusée")                                                            \
  X(appel_absent, code, "appel_absent")                                                                    \
  X(envoi_en_cours, code, "envoi_en_cours")                                                                \
  X(relais_sans_fil, diagnostic, "relais : aucun fil d'exécution")                                         \
  X(port_occupe, phrase, "Le port {port} est déjà utilisé ({e}). Vexora Games est peut-être déjà ouvert.")
// Units belong to the text and not to the value: `serveur_muet` already ends in " s" and
// `reponse_trop_grande` already says "Mio". The caller passes the bare number as text, for
// instance "30" for "plus rien reçu du serveur depuis 30 s".
#define VXG_ERREURS_SERVICE(X)                                                                \
  X(session, code, "session")                                                                 \
  X(reseau, code, "reseau")                                                                   \
  X(serveur, code, "serveur")                                                                 \
  X(illisible, code, "illisible")                                                             \
  X(aucune, code, "aucune")                                                                   \
  X(transfert_interrompu, phrase, "transfert interrompu")                                     \
  X(serveur_muet, phrase, "plus rien reçu du serveur depuis {secondes} s")                    \
  X(memoire_insuffisante, phrase, "mémoire insuffisante")                                     \
  X(reponse_trop_grande, diagnostic, "réponse du serveur trop grande (plus de {mio} Mio)")    \
  X(trop_de_redirections, diagnostic, "trop de redirections")                                 \
  X(redirection_hors_service, diagnostic, "redirection hors du service refusée : {adresse}")  \
  X(aucun_certificat, diagnostic, "le serveur n'a montré aucun certificat")                   \
  X(client_http_indisponible, diagnostic, "client http indisponible")                         \
  X(libcurl_demarrage, diagnostic, "libcurl n'a pas pu démarrer")                             \
  X(libcurl_partage, diagnostic, "libcurl : partage impossible")                              \
  X(certificat_ca, diagnostic, "certificat_ca illisible")                                     \
  X(magasin_certificats, diagnostic, "magasin de certificats impossible")                     \
  X(libsodium, diagnostic, "libsodium n'a pas pu démarrer")
// `telechargement_refuse` writes the slash after `{origine}` itself, so its value must come
// without one, which is the form `Config::origine_service` keeps. Three rows take two values, in
// this order: `nom_refuse` the signed name then the served one, `telechargement_incomplet` the
// amount received then the amount expected, `extraction_cause` the detail then its cause.
#define VXG_ERREURS_TELECHARGEMENT(X)                                                                                                       \
  X(injoignable, phrase, "Serveur Vexora injoignable : {e}")                                                                                \
  X(sans_entetes, phrase, "réponse sans en-têtes")                                                                                          \
  X(telechargement_refuse, phrase, "Téléchargement refusé : seule une adresse {origine}/ est autorisée.")                                   \
  X(signature_introuvable, phrase, "Signature du fichier introuvable sur le serveur (erreur {code}) : installation bloquée par sécurité.")  \
  X(signature_invalide, phrase, "Signature du fichier invalide : installation bloquée par sécurité.")                                       \
  X(signature_illisible, phrase, "Signature illisible : {e}")                                                                               \
  X(signature_fausse, phrase, "Fichier refusé : sa signature ne correspond pas (fichier modifié ou corrompu). Rien n'a été installé.")      \
  X(fichier_indisponible, phrase, "Fichier indisponible sur le serveur (erreur {code}). Réessaie dans quelques minutes.")                   \
  X(nom_refuse, phrase, "Fichier refusé : le serveur a envoyé « {signe} » au lieu de « {servi} ».")                                         \
  X(telechargement_interrompu, phrase, "Téléchargement interrompu, réessaie : {e}")                                                         \
  X(reprise_refusee, phrase, "reprise refusée par le serveur")                                                                              \
  X(telechargement_incomplet, phrase, "Téléchargement interrompu : {recus} Mo reçus sur {attendus} Mo. Vérifie ta connexion et relance.")   \
  X(ecriture_detail, phrase, "Écriture impossible : {e}")                                                                                   \
  X(cle_illisible, phrase, "Clé de vérification illisible")                                                                                 \
  X(cle_illisible_detail, phrase, "Clé de vérification illisible : {e}")                                                                    \
  X(ligne_cle, diagnostic, "ligne de clé absente")                                                                                          \
  X(cle_mal_encodee, diagnostic, "clé mal encodée (base64 de 42 octets attendu)")                                                           \
  X(algo_cle, diagnostic, "algorithme de clé non pris en charge")                                                                           \
  X(signature_trop_longue, diagnostic, "signature trop longue")                                                                             \
  X(signature_incomplete, diagnostic, "signature incomplète")                                                                               \
  X(commentaire_non_signe, diagnostic, "commentaire non signé absent")                                                                      \
  X(signature_mal_encodee, diagnostic, "signature mal encodée")                                                                             \
  X(commentaire_signe, diagnostic, "commentaire signé absent")                                                                              \
  X(commentaire_trop_long, diagnostic, "commentaire signé trop long")                                                                       \
  X(algo_signature, diagnostic, "algorithme de signature non pris en charge")                                                               \
  X(signature_globale, diagnostic, "signature globale mal encodée")                                                                         \
  X(archive_corrompue, phrase, "Archive corrompue, réessaie")                                                                               \
  X(extraction, phrase, "Extraction impossible : {e}")                                                                                      \
  X(extraction_cause, phrase, "Extraction impossible : {e} : {cause}")                                                                      \
  X(erreur_inconnue, phrase, "erreur inconnue")                                                                                             \
  X(lecture_archive, diagnostic, "lecture de l'archive impossible")                                                                         \
  X(repertoire_central, diagnostic, "répertoire central illisible")                                                                         \
  X(nom_illisible, diagnostic, "nom d'entrée illisible")                                                                                    \
  X(nom_vide, diagnostic, "nom d'entrée vide")                                                                                              \
  X(nom_nul, diagnostic, "nom d'entrée contenant un caractère NUL")                                                                         \
  X(nom_barre_inverse, diagnostic, "nom d'entrée contenant une barre oblique inverse")                                                      \
  X(nom_deux_points, diagnostic, "nom d'entrée contenant deux-points")                                                                      \
  X(chemin_absolu, diagnostic, "Path is absolute")                                                                                          \
  X(chemin_parent, diagnostic, "Path contains '..'")                                                                                        \
  X(type_entree, diagnostic, "type d'entrée refusé : {e}")                                                                                  \
  X(lien_dehors, phrase,     "lien symbolique hors du dossier : {e}")                                                                       \
  X(lien_boucle, phrase,     "lien symbolique en boucle : {e}")                                                                             \
  X(lien_traverse, phrase,     "écriture à travers un lien symbolique : {e}")                                                               \
  X(lien_refuse, phrase,     "lien symbolique refusé sur ce système : {e}")                                                                 \
  X(mise_a_jour_impossible, phrase, "Mise à jour impossible : ferme le jeu (ou tout ce qui utilise ses fichiers) puis réessaie.")           \
  X(installation_impossible, phrase, "Installation impossible : {e}")                                                                       \
  X(installation_interrompue, phrase, "Installation interrompue : {e}")
// The bounds in `limite_refusee`, 0,1 and 1000, are plain words of the sentence: nothing links
// them to the check that refuses a value. If the accepted range changes, this text and its
// translations have to change with it.
#define VXG_ERREURS_INSTALLATION(X)                                                          \
  X(non_possede, code, "non_possede")                                                        \
  X(non_installe, code, "non_installe")                                                      \
  X(absent, code, "absent")                                                                  \
  X(fermer_avant_desinstaller, phrase, "Ferme le jeu avant de le désinstaller.")             \
  X(limite_refusee, phrase, "Limite refusée : indique un nombre de Mo/s entre 0,1 et 1000.") \
  X(limite_active_refusee, phrase, "Réglage refusé : « active » doit valoir true ou false.") \
  X(lancement, phrase, "Lancement impossible : {e}")
// Where a row has two variable parts the command comes first and the argument second. Commas and
// parentheses inside the quoted text do not split the macro's arguments, so a sentence may hold
// them freely; outside the quotes a row must keep exactly two commas.
#define VXG_ERREURS_APP(X)                                                                                    \
  X(commande_objet, phrase, "commande {commande} : les arguments doivent former un objet JSON")               \
  X(commande_argument_manquant, phrase, "commande {commande} : argument « {argument} » manquant")             \
  X(commande_argument_chaine, phrase, "commande {commande} : l'argument « {argument} » doit être une chaîne") \
  X(commande_inconnue, phrase, "commande inconnue : {commande}")                                              \
  X(client_http, diagnostic, "client http")
// A long text is cut into adjacent literals, which the compiler joins into one third argument: no
// comma goes between the pieces, and each piece keeps its trailing space or two words would run
// together. Mind the order of values: `maj_fichier_temporaire` takes the cause and then the path,
// while `maj_fichier`, `maj_remplacement`, `maj_installeur` and `actifs_lecture_dossier` take the
// path and then the cause.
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
  X(maj_installeur, diagnostic, "mise à jour : l'installeur {chemin} n'a pas démarré : {e}")                 \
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
  X(page_ecoute, diagnostic, "page de l'application : écoute impossible sur 127.0.0.1")                       \
  X(navigateur_introuvable, diagnostic, "aucun navigateur n'a pu ouvrir la page : {e}")                       \
  X(passation_ecriture, diagnostic, "navigateur.json : {e}")                                                  \
  X(demarrage_impossible, diagnostic, "Vexora Games n'a pas pu démarrer : {e}")                               \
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

// The enum and the table are both expanded from this one list, which is what keeps them in step. A
// new room's list has to be named here, or its rows would exist in neither. No separator is
// written between the rooms, because each use of `X` supplies its own comma. A code used in two
// rooms would declare the same enumerator twice and stop the build.
#define VXG_ERREURS(X)                                                                                      \
  VXG_ERREURS_COMMUNES(X) VXG_ERREURS_TEXTE(X) VXG_ERREURS_URL(X) VXG_ERREURS_PLATEFORME(X)                 \
  VXG_ERREURS_ETAT(X) VXG_ERREURS_CATALOGUE(X) VXG_ERREURS_RELAIS(X) VXG_ERREURS_SERVICE(X)                 \
  VXG_ERREURS_TELECHARGEMENT(X) VXG_ERREURS_INSTALLATION(X) VXG_ERREURS_APP(X) VXG_ERREURS_SHELL(X)

// Values count up from 0 without gaps: `erreur_interne` is 0, `systeme` is 1 and, the text list
// being empty, `url_relative_sans_chemin` is 2. Giving a row an explicit value would break its use
// as an index. Inserting or moving a row renumbers those after it, so the number must not be
// stored or sent; the code's name is the lasting identifier.
enum class Erreur : std::uint16_t {
// Keeps the name of each row and drops its genre and text. The comma that follows the last name is
// allowed in an enum. A code that is also the name of an object-like macro defined earlier would
// be replaced here but not in the table, where `#code` takes the word as written.
#define VXG_ERREUR_ID(code, genre, texte) code,
  // Becomes `erreur_interne, systeme, url_relative_sans_chemin,` and so on, one enumerator for
  // each row.
  VXG_ERREURS(VXG_ERREUR_ID)
#undef VXG_ERREUR_ID
};

// A plain aggregate, filled by position: the order of its members must match the order of the
// values in `VXG_ERREUR_ENTREE`. Its views point at string literals, which live as long as the
// program, so a copied row never dangles.
struct EntreeErreur {
  // Made from the enumerator by `#code`, so the two cannot differ. Renaming an error therefore
  // also changes the key its translation is found under.
  std::string_view code;
  // Describes the error to readers of the table; `texte_de` and `echec` do not look at it, so
  // changing a row's genre leaves the string they produce as it was.
  Genre genre;
  // The model, with its braces still in place. Its variable parts set how many values `texte_de`
  // demands, so adding or removing one changes what every call for that error must pass.
  std::string_view texte;
};

// The size is deduced from the number of rows, which works because each element names its type,
// `EntreeErreur`; bare braces would give the compiler nothing to deduce from. `constexpr` lets the
// `static_assert` in `texte_de` read the texts, and `inline` makes every source file that includes
// this header share one array.
inline constexpr std::array table_erreurs{
#define VXG_ERREUR_ENTREE(code, genre, texte) EntreeErreur{#code, Genre::genre, texte},
    VXG_ERREURS(VXG_ERREUR_ENTREE)
#undef VXG_ERREUR_ENTREE
};

// Reads the row straight from the enum's number, with no search and no bounds check, so `e` must
// be a named enumerator and not a number cast to `Erreur`. For example `Erreur::systeme` is 1 and
// gives the second row, whose text is "{e}". The reference stays valid for the whole run, as the
// table is static.
constexpr const EntreeErreur& entree(Erreur e) { return table_erreurs[static_cast<std::size_t>(e)]; }

// A variable part is "{" then a name of lower-case letters, digits or "_", then "}".
constexpr std::size_t longueur_variable(std::string_view texte, std::size_t i) {
  // `i` must be below `texte.size()`, since this character is read without a check; the loop in
  // `nombre_variables` guarantees it. A result of 0 means that no variable part starts here, and
  // any other result is its full length, braces included.
  if (texte[i] != '{') return 0;
  // `j` moves to the first character that cannot belong to a name. The size is tested before each
  // read, so a brace left open at the end of the text, as in "{abc", stops at the end instead of
  // reading beyond it.
  std::size_t j = i + 1;
  while (j < texte.size() && ((texte[j] >= 'a' && texte[j] <= 'z') || (texte[j] >= '0' && texte[j] <= '9') || texte[j] == '_')) ++j;
  // `j > i + 1` refuses the empty name "{}", and the size is tested again before the closing brace
  // is read. In "Le port {port}" the opening brace is at 8 and `j` stops at 13, so the length is
  // 13 + 1 - 8 = 6. With "{E}" `j` does not move past the capital, and the result is 0: the braces
  // are ordinary text.
  return j > i + 1 && j < texte.size() && texte[j] == '}' ? j + 1 - i : 0;
}

// Counts occurrences and not distinct names: "{e} : {e}" counts as two and would need two values,
// because values are filled in by position. It is `constexpr` so that `texte_de` can compare its
// result with the number of arguments during compilation.
constexpr std::size_t nombre_variables(std::string_view texte) {
  std::size_t n = 0;
  // Steps through bytes, not letters. That is enough for the accented texts: in UTF-8 no byte of a
  // multi-byte character can equal "{", so an accent is never taken for the start of a variable
  // part.
  for (std::size_t i = 0; i < texte.size(); ++i)
    if (std::size_t l = longueur_variable(texte, i)) {
      ++n;
      // Jumps to the closing brace, and the loop's own `++i` then steps past it. With "{a}{b}",
      // `l` is 3 and `i` goes from 0 to 2 and then to 3, where the second part starts. Adding the
      // whole of `l` would land on 4, skip that brace and count one part instead of two.
      i += l - 1;
    }
  return n;
}

// The text with its variable parts filled in order.
std::string remplir_erreur(std::string_view modele, std::span<const std::string_view> valeurs);

// The French text of an error, its variable parts in the order they appear; their number is checked
// when the program is built.
template <Erreur e, class... Valeurs>
std::string texte_de(const Valeurs&... valeurs) {
  // `e` is a template parameter so that its row can be read here as a constant. `port_occupe` has
  // two variable parts and compiles with exactly two values; a text without any accepts none. Only
  // the number is checked: two values in the wrong order pass.
  static_assert(sizeof...(Valeurs) == nombre_variables(entree(e).texte), "wrong number of variable parts for this error");
  // Each argument must convert to `std::string_view`, as a literal or a `std::string` does; a
  // number has to be turned into text first. Nothing is copied: the views look into the caller's
  // arguments, which outlive this call even when they are temporaries. With no values the array is
  // simply empty.
  const std::array<std::string_view, sizeof...(Valeurs)> parties{std::string_view(valeurs)...};
  // The array is passed as a span, and the values arrive one for each variable part, as the
  // assertion above has established. The result is a string of its own, so it does not depend on
  // `parties` or on the arguments once this function returns.
  return remplir_erreur(entree(e).texte, parties);
}

// The result converts to any `std::expected<T, std::string>`, whatever `T` is, so the same `return
// echec<…>(…)` fits functions with different results; `dossier_donnees` uses it with
// `Erreur::systeme` and the text of a system error. An error received from another call is already
// a finished string and is passed on with `std::unexpected(x.error())`, not built again.
template <Erreur e, class... Valeurs>
std::unexpected<std::string> echec(const Valeurs&... valeurs) {
  // The error type `std::string` is deduced from what `texte_de` returns. The number of values is
  // not checked here: a wrong count is reported by the assertion inside `texte_de`, so the
  // compiler's message points there, and the faulty call is found further along in its trace.
  return std::unexpected(texte_de<e>(valeurs...));
}

// The whole table as JSON (`vexora-games erreurs`): [{"code","genre","texte","variables"}…].
std::string table_erreurs_json();

}  // namespace vxg

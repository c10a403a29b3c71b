#pragma once

#include <string>
#include <string_view>

namespace vxg::url {

// The named percent-encode sets, each one including the previous where the URL grammar says so.
enum class Ensemble {
  controle_c0,        // C0 controls and everything above U+007E
  fragment,           // + space " < > `
  requete,            // C0 + space " # < >
  requete_speciale,   // query + '
  chemin,             // query + ? ^ ` { }
  infos_utilisateur,  // path + / : ; = @ [ \ ] ^ |
  composant,          // userinfo + $ % & + ,
  formulaire,         // component + ! ' ( ) ~
};

bool dans_ensemble(char32_t point, Ensemble ensemble);

// Appends the UTF-8 encoding of `point`, each byte written as %XX when the point is in the set.
void ajouter_encode(std::string& sortie, char32_t point, Ensemble ensemble, bool espace_en_plus = false);

// UTF-8 percent-encodes a whole text; ill-formed UTF-8 is encoded as U+FFFD.
std::string encoder_pourcent(std::string_view texte, Ensemble ensemble, bool espace_en_plus = false);

}  // namespace vxg::url

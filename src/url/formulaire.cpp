/*
 * Converts between form-encoded text and an ordered list of name/value pairs. Parsing cuts the raw
 * text first and decodes each half afterwards, so an escaped "%26" or "%3D" stays data. Duplicates
 * and order are kept both ways.
 */
#include "url/formulaire.hpp"

#include "texte/pourcent.hpp"
#include "texte/utf8.hpp"
#include "url/pourcent.hpp"

namespace vxg::url {

namespace {

std::string decoder_composant(std::string_view octets) {
  return texte::reparer_utf8(texte::decoder_pourcent(octets, texte::Plus::espace));
}

}  // namespace

Paires analyser_formulaire(std::string_view entree) {
  Paires paires;
  std::size_t debut = 0;
  // An empty piece is skipped and a missing "=" gives an empty value: "a&&b=1=2" yields ("a", "")
  // and ("b", "1=2").
  while (debut <= entree.size()) {
    auto fin = entree.find('&', debut);
    if (fin == std::string_view::npos) fin = entree.size();
    const auto sequence = entree.substr(debut, fin - debut);
    debut = fin + 1;
    if (sequence.empty()) continue;
    const auto egal = sequence.find('=');
    const auto nom = sequence.substr(0, egal);
    const auto valeur = egal == std::string_view::npos ? std::string_view() : sequence.substr(egal + 1);
    paires.emplace_back(decoder_composant(nom), decoder_composant(valeur));
  }
  return paires;
}

std::string serialiser_formulaire(const Paires& paires) {
  std::string sortie;
  for (const auto& [nom, valeur] : paires) {
    // Even an empty pair writes "=", so non-empty output means a pair came before.
    if (!sortie.empty()) sortie.push_back('&');
    sortie += encoder_pourcent(nom, Ensemble::formulaire, true);
    sortie.push_back('=');
    sortie += encoder_pourcent(valeur, Ensemble::formulaire, true);
  }
  return sortie;
}

}  // namespace vxg::url

// Percent-encode sets and the encode/decode helpers other modules rely on.
#include <gtest/gtest.h>

#include <string>

#include "texte/pourcent.hpp"
#include "url/pourcent.hpp"

namespace {

using vxg::url::Ensemble;

struct CasEnsemble {
  Ensemble ensemble;
  const char* nom;
  // Exactly the printable ASCII characters (space included) that the set encodes.
  std::string encodes;
};

class EnsemblesPourcent : public ::testing::TestWithParam<CasEnsemble> {};

TEST_P(EnsemblesPourcent, encode_exactement_les_caracteres_du_jeu) {
  const auto& cas = GetParam();
  for (char32_t c = 0x20; c <= 0x7E; ++c) {
    const bool attendu = cas.encodes.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_EQ(vxg::url::dans_ensemble(c, cas.ensemble), attendu)
        << cas.nom << " : « " << static_cast<char>(c) << " »";
  }
  // Controls and everything past '~' are in every set.
  for (const char32_t c : {char32_t{0x00}, char32_t{0x1F}, char32_t{0x7F}, char32_t{0xE9}, char32_t{0x10FFFF}})
    EXPECT_TRUE(vxg::url::dans_ensemble(c, cas.ensemble)) << cas.nom << " : U+" << std::hex << static_cast<std::uint32_t>(c);
}

INSTANTIATE_TEST_SUITE_P(
    Url, EnsemblesPourcent,
    ::testing::Values(CasEnsemble{Ensemble::controle_c0, "C0", ""},
                      CasEnsemble{Ensemble::fragment, "fragment", " \"<>`"},
                      CasEnsemble{Ensemble::requete, "requête", " \"#<>"},
                      CasEnsemble{Ensemble::requete_speciale, "requête spéciale", " \"#'<>"},
                      CasEnsemble{Ensemble::chemin, "chemin", " \"#<>?^`{}"},
                      CasEnsemble{Ensemble::infos_utilisateur, "infos utilisateur", " \"#<>?^`{}/:;=@[\\]|"},
                      CasEnsemble{Ensemble::composant, "composant", " \"#<>?^`{}/:;=@[\\]|$%&+,"},
                      CasEnsemble{Ensemble::formulaire, "formulaire", " \"#<>?^`{}/:;=@[\\]|$%&+,!'()~"}));

struct CasEncodage {
  std::string entree;
  Ensemble ensemble;
  bool espace_en_plus;
  std::string attendu;
};

TEST(Pourcent, encodage_utf8) {
  const CasEncodage table[] = {
      {"a b", Ensemble::fragment, false, "a%20b"},
      {"a b", Ensemble::controle_c0, false, "a b"},
      {"a b+c", Ensemble::formulaire, true, "a+b%2Bc"},
      {"\xC3\xA9", Ensemble::controle_c0, false, "%C3%A9"},
      {"\xF0\x9F\x98\x80", Ensemble::chemin, false, "%F0%9F%98%80"},
      {std::string("\x00\x7F", 2), Ensemble::controle_c0, false, "%00%7F"},
      // Ill-formed UTF-8: one U+FFFD per maximal bad subpart.
      {"a\xFF" "b", Ensemble::chemin, false, "a%EF%BF%BDb"},
      {"\xE2\x82", Ensemble::chemin, false, "%EF%BF%BD"},
      {"\xE2\x82" "A", Ensemble::chemin, false, "%EF%BF%BDA"},
      {"\xED\xA0\x80", Ensemble::chemin, false, "%EF%BF%BD%EF%BF%BD%EF%BF%BD"},  // a surrogate
      {"\xC0\xAF", Ensemble::chemin, false, "%EF%BF%BD%EF%BF%BD"},              // overlong "/"
      {"*-._", Ensemble::formulaire, true, "*-._"},
  };
  for (const auto& cas : table)
    EXPECT_EQ(vxg::url::encoder_pourcent(cas.entree, cas.ensemble, cas.espace_en_plus), cas.attendu)
        << "entrée « " << cas.entree << " »";
}

TEST(Pourcent, decodage_garde_ce_qui_n_est_pas_un_octet_encode) {
  const std::pair<std::string, std::string> table[] = {
      {"%41%4a%4A", "AJJ"},
      {"%zz", "%zz"},
      {"%4", "%4"},
      {"%", "%"},
      {"a%", "a%"},
      {"%%41", "%A"},
      {"%C3%A9", "\xC3\xA9"},
      {"%FF", "\xFF"},
      {"%00", std::string(1, '\0')},
      {"+", "+"},
  };
  for (const auto& [entree, attendu] : table)
    EXPECT_EQ(vxg::texte::decoder_pourcent(entree), attendu) << "entrée « " << entree << " »";
}

}  // namespace

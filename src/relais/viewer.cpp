/*
 * Turns what a streaming tool sent into the path to call on a game. extraire_viewer reads the body
 * as JSON or, failing that, as a form rebuilt into a flat JSON object, so that chercher_champ
 * serves both. The resulting InfosViewer goes to completer_parametres, which chooses the viewer
 * name, fills placeholders in the tool's query, multiplies quantities for a combo and adds the
 * fields that the game takes. Both halves rely on est_gabarit: a value it accepts counts as
 * absent.
 */
#include "relais/viewer.hpp"

#include <array>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "relais/texte.hpp"
#include "texte/casse.hpp"
#include "texte/nombres.hpp"

namespace vxg::relais {
namespace {

using namespace std::string_view_literals;

// In these key lists order is priority: chercher_champ tries an earlier key on all members of an
// object before the next key.
constexpr std::array cles_pseudo{"nickname"sv, "nickName"sv, "displayName"sv, "display_name"sv, "nick"sv,
                                  "name"sv,     "username"sv, "uniqueId"sv,    "user"sv};
constexpr std::array cles_uid{"uniqueId"sv, "unique_id"sv, "username"sv, "userName"sv,
                              "userId"sv,   "user_id"sv,   "id"sv};
constexpr std::array cles_avatar{"avatar_url"sv,        "profilePictureUrl"sv, "profilePicturUrl"sv,
                                 "profile_picture_url"sv, "avatarUrl"sv,       "avatar"sv,
                                 "picture"sv,           "photo"sv};
constexpr std::array cles_cadeau{"giftName"sv, "gift_name"sv, "giftname"sv, "gift"sv};
constexpr std::array cles_diamants{"coins"sv, "diamondCount"sv, "diamond_count"sv, "diamonds"sv, "coin"sv};
constexpr std::array cles_repetitions{"repeatCount"sv, "repeat_count"sv, "giftcount"sv,
                                      "giftCount"sv,   "repetition"sv,   "count"sv};
constexpr std::array cles_tikfinity{"tikfinityUserId"sv, "tikfinityUsername"sv};

struct Outil {
  std::string_view marque;  // in the lowered user agent
  std::string_view nom;
};
constexpr std::array outils{Outil{"tikfinity", "TikFinity"}, Outil{"synclive", "SyncLive"},
                            Outil{"tik360", "Tik360"}, Outil{"streamtoearn", "StreamToEarn"},
                            Outil{"vexora-games", nom_outil_test}};

bool commence_par(std::string_view texte, std::string_view debut) { return texte.substr(0, debut.size()) == debut; }

// Decimal digits with an optional leading "+", nothing else, within the type's range.
template <class N>
std::optional<N> entier_non_signe(std::string_view chiffres) {
  if (!chiffres.empty() && chiffres.front() == '+') chiffres.remove_prefix(1);
  const auto n = texte::longueur_decimale(chiffres);
  // The range is tested before the cast: for 32 bits, 4294967296 gives nothing instead of wrapping
  // to 0.
  if (!n || *n > std::numeric_limits<N>::max()) return std::nullopt;
  return static_cast<N>(*n);
}

// A string comes back trimmed, a number as its text; blank strings, placeholders and other types
// give nothing, so the search goes on to the next match.
std::optional<std::string> valeur_utilisable(const ValeurJson& v) {
  if (v.type == ValeurJson::Type::chaine) {
    std::string_view t = rogner(v.texte);
    if (!est_gabarit(t)) return std::string(t);
    return std::nullopt;
  }
  if (v.type == ValeurJson::Type::nombre) return v.texte;
  return std::nullopt;
}

template <std::size_t N>
std::optional<std::string> chercher(const ValeurJson& v, const std::array<std::string_view, N>& cles) {
  return chercher_champ(v, std::span<const std::string_view>(cles.data(), cles.size()));
}

}  // namespace

bool est_gabarit(std::string_view texte) {
  std::string_view t = rogner(texte);
  if (t.empty()) return true;
  switch (t.front()) {
    case '{': return t.back() == '}';
    case '<': return t.back() == '>';
    case '[': return t.back() == ']';
    // A leading "$" is enough, so "$5" counts as a placeholder too.
    case '$': return true;
    case '%':
      // The inside may hold no other "%": "%name%" matches, "%a%b%" does not, and "%%" is too
      // short.
      return t.size() >= 3 && t.back() == '%' && t.substr(1, t.size() - 2).find('%') == std::string_view::npos;
    default: return false;
  }
}

std::optional<std::string> chercher_champ(const ValeurJson& valeur, std::span<const std::string_view> candidats,
                                          int profondeur) {
  if (!valeur.est_objet()) return std::nullopt;
  // With {"nickname":"{nickname}","name":"Ana"} and the name keys, the placeholder is passed over
  // and "Ana" is returned.
  for (std::string_view cle : candidats) {
    for (const auto& [nom, membre] : valeur.membres) {
      if (nom.size() != cle.size() || !texte::egal_sans_casse_ascii(nom, cle)) continue;
      if (auto v = valeur_utilisable(membre)) return v;
    }
  }
  // The top object has depth 0, so objects at depth 3 are the last ones read. A nested object is
  // searched with its own descendants before its next sibling.
  if (profondeur < profondeur_max_recherche) {
    for (const auto& [nom, membre] : valeur.membres) {
      if (!membre.est_objet()) continue;
      if (auto v = chercher_champ(membre, candidats, profondeur + 1)) return v;
    }
  }
  return std::nullopt;
}

InfosViewer extraire_viewer(std::string_view corps, std::string_view type_contenu, std::string_view agent) {
  InfosViewer infos;
  // JSON is tried first whatever the content type says; the form reading needs both a failed parse
  // and a hint, either "form" in the type or a "=" in the body.
  std::optional<ValeurJson> document = lire_json(corps);
  if (!document &&
      (type_contenu.find("form") != std::string_view::npos || corps.find('=') != std::string_view::npos)) {
    // One string member per key, the last value of a repeated key winning.
    std::map<std::string, std::string> membres;
    for (auto& [cle, valeur] : paires_formulaire(corps)) membres[std::move(cle)] = std::move(valeur);
    ValeurJson objet;
    objet.type = ValeurJson::Type::objet;
    for (auto& [cle, valeur] : membres) {
      ValeurJson texte;
      texte.type = ValeurJson::Type::chaine;
      texte.texte = std::move(valeur);
      objet.membres.emplace_back(cle, std::move(texte));
    }
    document = std::move(objet);
  }
  if (document) {
    infos.pseudo = chercher(*document, cles_pseudo).value_or("");
    infos.uid = chercher(*document, cles_uid).value_or("");
    infos.gift = chercher(*document, cles_cadeau).value_or("");
    infos.d = chercher(*document, cles_diamants).value_or("");
    // Only the first usable avatar is tested: if it is not an https link, the later keys are not
    // tried and the field stays empty.
    if (auto a = chercher(*document, cles_avatar); a && commence_par(*a, "https://")) infos.avatar = *a;
    if (auto r = chercher(*document, cles_repetitions))
      infos.repetitions = entier_non_signe<std::uint32_t>(*r).value_or(1);
    // One of these keys in the body settles the tool, ahead of the user agent.
    if (chercher(*document, cles_tikfinity)) {
      infos.outil = "TikFinity";
      return infos;
    }
  }
  // The marks are in lower case, so the agent is lowered before the search; the first mark found
  // in table order wins.
  std::string bas = texte::minuscules_ascii(agent);
  for (const auto& o : outils) {
    if (bas.find(o.marque) != std::string::npos) {
      infos.outil = std::string(o.nom);
      break;
    }
  }
  return infos;
}

std::string nettoyer_pseudo(std::string_view texte) {
  std::string sans_controle;
  sans_controle.reserve(texte.size());
  // Dropping whole C2 pairs and single ASCII controls leaves the other sequences intact, so valid
  // UTF-8 stays valid for premiers_caracteres.
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const auto o = static_cast<unsigned char>(texte[i]);
    if (o < 0x20 || o == 0x7F) continue;
    // U+0080..U+009F are written C2 80..C2 9F.
    if (o == 0xC2 && i + 1 < texte.size()) {
      const auto suivant = static_cast<unsigned char>(texte[i + 1]);
      if (suivant >= 0x80 && suivant <= 0x9F) {
        ++i;
        continue;
      }
    }
    sans_controle.push_back(static_cast<char>(o));
  }
  // The cut comes before the trim, so leading blanks use up the limit: two spaces and 45 letters
  // leave 38 letters.
  return std::string(rogner(premiers_caracteres(sans_controle, longueur_max_pseudo)));
}

ParametresCompletes completer_parametres(const Catalogue& catalogue, std::string_view court, std::string_view route,
                                         std::string_view requete, const InfosViewer& infos) {
  auto paires = paires_formulaire(requete);

  std::string viewer;
  bool trouve = false;
  // The key order decides, not the order in the query. A filled value that cleans to nothing still
  // counts as found, so the result is the default name and not the one from the body.
  for (std::string_view cle : {"username"sv, "pseudo"sv, "nickname"sv}) {
    for (const auto& [k, v] : paires) {
      if (k == cle && !est_gabarit(v)) {
        viewer = nettoyer_pseudo(v);
        trouve = true;
        break;
      }
    }
    if (trouve) break;
  }
  if (!trouve && !infos.pseudo.empty()) {
    viewer = nettoyer_pseudo(infos.pseudo);
    trouve = true;
  }
  if (!trouve && !infos.uid.empty()) viewer = nettoyer_pseudo(infos.uid);
  if (viewer.empty()) viewer = pseudo_par_defaut;

  // The first filled "combo" decides, and only the exact value "1" turns it on.
  bool combo = false;
  for (const auto& [k, v] : paires) {
    if (k == "combo" && !est_gabarit(v)) {
      combo = v == "1";
      break;
    }
  }
  // Done after both reads above: the name is written again at the end of the path and "combo" is
  // used up here, so neither may go through twice.
  std::erase_if(paires, [](const auto& p) {
    return p.first == "username" || p.first == "nickname" || p.first == "pseudo" || p.first == "combo";
  });

  std::uint64_t multiplicateur = 1;
  if (combo) {
    // Zero repetitions count as one and 200 are capped at 50; with 4, "n=3" becomes "n=12".
    multiplicateur = infos.repetitions == 0 ? 1 : infos.repetitions;
    if (multiplicateur > multiplicateur_max_combo) multiplicateur = multiplicateur_max_combo;
  }

  std::vector<std::pair<std::string, std::string>> gardees;
  gardees.reserve(paires.size() + 5);
  for (auto& [cle, valeur] : paires) {
    // Placeholders, empty values included, are filled for the four known keys; under another key
    // the pair is dropped.
    if (est_gabarit(valeur)) {
      if (cle == "d")
        valeur = infos.d.empty() ? diamants_par_defaut : infos.d;
      else if (cle == "uid")
        valeur = infos.uid.empty() ? viewer : infos.uid;
      else if (cle == "gift")
        valeur = infos.gift.empty() ? cadeau_par_defaut : infos.gift;
      else if (cle == "avatar")
        valeur = infos.avatar;
      else
        continue;
    } else if (multiplicateur > 1 && (cle == "n" || cle == "amount" || cle == "quantity")) {
      // A product beyond 64 bits keeps the tool's own value rather than a wrapped one.
      if (auto n = entier_non_signe<std::uint64_t>(valeur)) {
        std::uint64_t produit = 0;
        if (!__builtin_mul_overflow(*n, multiplicateur, &produit)) valeur = std::to_string(produit);
      }
    }
    // Placed after the filling, so the tool's own link and the one from the body meet the same
    // rule.
    if (cle == "avatar" && !commence_par(valeur, "https://")) continue;
    gardees.emplace_back(std::move(cle), std::move(valeur));
  }

  const Jeu* jeu = jeu_par_court(catalogue, court);
  // For an unknown game nothing is added below, but the username is still written.
  const bool diagnostic = jeu != nullptr && route_sans_pseudo(*jeu, route);
  if (jeu != nullptr && !diagnostic) {
    auto absente = [&](std::string_view cle) {
      for (const auto& p : gardees)
        if (p.first == cle) return false;
      return true;
    };
    // `gardees` already holds the tool's pairs, so a value it filled in is never overridden or
    // doubled; an avatar dropped above can still be replaced from `infos`.
    auto ajouter = [&](std::string_view cle, std::string valeur) {
      if (viewer_actif(*jeu, cle, route) && absente(cle)) gardees.emplace_back(std::string(cle), std::move(valeur));
    };
    ajouter("uid", infos.uid.empty() ? viewer : infos.uid);
    ajouter("gift", infos.gift.empty() ? cadeau_par_defaut : infos.gift);
    ajouter("d", infos.d.empty() ? diamants_par_defaut : infos.d);
    if (commence_par(infos.avatar, "https://")) ajouter("avatar", infos.avatar);
  }

  std::string chemin = "/";
  chemin += route;
  bool premier = true;
  // `premier` is shared by all the calls, so the first pair written gets "?" and the later ones
  // "&".
  auto ecrire = [&](std::string_view cle, std::string_view valeur) {
    chemin += premier ? '?' : '&';
    premier = false;
    chemin += encoder_non_reserves(cle);
    chemin += '=';
    chemin += encoder_non_reserves(valeur);
  };
  for (const auto& [cle, valeur] : gardees) ecrire(cle, valeur);
  if (!diagnostic) ecrire("username", viewer);
  return {std::move(chemin), std::move(viewer)};
}

ParametresCompletes completer_parametres(std::string_view court, std::string_view route, std::string_view requete,
                                         const InfosViewer& infos) {
  return completer_parametres(catalogue(), court, route, requete, infos);
}

}  // namespace vxg::relais

#pragma once
// Who triggered a live event, read from whatever the streaming tool sent, and the query that the
// game expects rebuilt from it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/catalogue.hpp"
#include "relais/json_lu.hpp"

namespace vxg::relais {

struct InfosViewer {
  std::string pseudo;
  std::string uid;
  std::string avatar;  // empty, or a link beginning with "https://"
  std::string gift;
  std::string d;
  std::uint32_t repetitions = 1;
  std::string outil;  // "TikFinity", "SyncLive", "Tik360", "StreamToEarn", "Test Vexora Games" or empty
};

// The tool name of the launcher's own test calls (the links tab's "Tester").
inline constexpr std::string_view nom_outil_test = "Test Vexora Games";

inline constexpr std::size_t longueur_max_pseudo = 40;      // characters in a viewer name
inline constexpr std::uint64_t multiplicateur_max_combo = 50;
inline constexpr int profondeur_max_recherche = 3;           // objects below the top-level one
inline constexpr const char* pseudo_par_defaut = "Viewer";
inline constexpr const char* cadeau_par_defaut = "Webhook";
inline constexpr const char* diamants_par_defaut = "0";

// Blank, or a variable that the tool left unfilled ("{nickname}", "%name%", "$user", ...).
bool est_gabarit(std::string_view texte);

// The first usable value under one of the candidate keys (A-Z compared without case), all
// candidates tried at one level before nested objects are searched.
std::optional<std::string> chercher_champ(const ValeurJson& valeur, std::span<const std::string_view> candidats,
                                          int profondeur = 0);

// Never fails: what cannot be read keeps its default.
InfosViewer extraire_viewer(std::string_view corps, std::string_view type_contenu, std::string_view agent);

// Control characters removed, at most 40 characters, trimmed; possibly empty.
std::string nettoyer_pseudo(std::string_view texte);

struct ParametresCompletes {
  std::string chemin;  // "/" + route, then "?" + the pairs when there are any
  std::string viewer;
};

ParametresCompletes completer_parametres(const Catalogue& catalogue, std::string_view court, std::string_view route,
                                         std::string_view requete, const InfosViewer& infos);
ParametresCompletes completer_parametres(std::string_view court, std::string_view route, std::string_view requete,
                                         const InfosViewer& infos);

}  // namespace vxg::relais

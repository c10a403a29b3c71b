#pragma once
#include <string_view>

namespace vxg::shell {

// The bridge of the served page (/_vxg/pont.js): the same window.__VXG__ as the window's injected
// script, over fetch to its own origin. Loaded by the index page before the application's bundle.
std::string_view script_pont_navigateur();

inline constexpr std::string_view chemin_pont = "/_vxg/pont.js";
inline constexpr std::string_view chemin_commande = "/_vxg/commande";
inline constexpr std::string_view chemin_evenements = "/_vxg/evenements";
inline constexpr std::string_view chemin_passation = "/_vxg/passation";

}  // namespace vxg::shell

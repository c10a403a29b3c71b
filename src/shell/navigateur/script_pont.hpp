#pragma once
#include <string>
#include <string_view>

namespace vxg::shell {

// The bridge of the served page (/_vxg/pont.js): the same window.__VXG__ as the window's injected
// script, over fetch to its own origin. Loaded by the index page before the application's bundle.
// `fermer_apres_redemarrage`: the program opens its own window, so a restart leaves this one.
std::string script_pont_navigateur(bool fermer_apres_redemarrage);

inline constexpr std::string_view chemin_pont = "/_vxg/pont.js";
inline constexpr std::string_view chemin_commande = "/_vxg/commande";
inline constexpr std::string_view chemin_evenements = "/_vxg/evenements";
inline constexpr std::string_view chemin_passation = "/_vxg/passation";

}  // namespace vxg::shell

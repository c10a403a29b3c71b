#include "installation/commandes_installation.hpp"

#include "etat/pas_encore.hpp"

namespace vxg {
namespace {
std::unexpected<std::string> pas_encore() { return std::unexpected(std::string(texte_pas_encore)); }
}  // namespace

std::expected<void, std::string> installer_jeu(const Application&, Etat&, Partage&, const std::string&,
                                               const std::string&) {
  return pas_encore();
}
std::expected<void, std::string> desinstaller_jeu(const Application&, const std::string&) { return pas_encore(); }
std::expected<nlohmann::json, std::string> jeux_installes(const Application&) { return pas_encore(); }
std::expected<void, std::string> lancer_jeu(const Application&, Etat&, Partage&, const std::string&) {
  return pas_encore();
}
std::expected<std::string, std::string> installer_pack(const Application&, Etat&, Partage&, const std::string&) {
  return pas_encore();
}
std::expected<void, std::string> ouvrir_dossier(const Application&, const std::string&, const std::string&) {
  return pas_encore();
}
std::expected<bool, std::string> pack_present(const Application&, const std::string&) { return pas_encore(); }

}  // namespace vxg

#include "telechargement/progres.hpp"

#include <nlohmann/json.hpp>

namespace vxg {

void emettre_progres(const Application& app, const std::string& etiquette, std::uint64_t recu,
                     std::optional<std::uint64_t> total) {
  try {
    nlohmann::json donnees = {{"slug", etiquette}, {"recu", recu}, {"total", nullptr}};
    if (total) donnees["total"] = *total;
    if (app.emettre) app.emettre("progres", donnees.dump());
  } catch (...) {
    // A progress report is a courtesy: the download goes on without it.
  }
}

}  // namespace vxg

#pragma once
// One JSON POST to a path of the service's API, answered by a status and a JSON value.
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "erreurs/erreurs.hpp"
#include "etat/config.hpp"
#include "http/client_http.hpp"
#include "version_programme.hpp"

namespace vxg {

inline const std::string agent_utilisateur = "VexoraGames/" + std::string(version_programme);

struct ReponseService {
  std::uint16_t status = 0;
  nlohmann::json corps;  // the parsed answer, or objet_illisible() when it is not JSON
};

// {"error":"illisible","ok":false}: stands in for an answer that is not JSON.
nlohmann::json objet_illisible();

// The API base: the service origin followed by "/api/".
std::string base_api(const Config& config);

// POSTs `corps` as compact JSON (members sorted) to the API base followed by `chemin` as it stands.
// Any status is a success; "reseau" when no answer arrived.
std::expected<ReponseService, std::string> appel_service(ClientHttp& client, const Config& config,
                                                         std::string_view chemin, const nlohmann::json& corps);

}  // namespace vxg

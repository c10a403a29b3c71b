#pragma once
// What the service's answer to a download-address request means for the command.
#include <expected>
#include <string>

#include "service/appel_service.hpp"

namespace vxg {

// 200 with a string `url` gives the address; 403 "non_possede"; 401 "session" when
// `session_sur_401` (games), else like any other answer: "serveur".
std::expected<std::string, std::string> adresse_telechargement(const ReponseService& reponse, bool session_sur_401);

}  // namespace vxg

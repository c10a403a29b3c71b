#pragma once
// The stand-in's routes, one group per file. API paths are relative to "/api/" and compared with
// the request target as the launcher sends it (an overlay path carries its query string).
#include <httplib.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "noyau.hpp"

namespace vxg::demo {

// What an API handler sees: the JSON body (an object) and the caller's address.
using TraitementApi = std::function<Reponse(const nlohmann::json& corps, const std::string& client)>;
using TableApi = std::map<std::string, TraitementApi>;

void ajouter_connexion(Noyau& n, TableApi& api, httplib::Server& s);
void ajouter_compte(Noyau& n, TableApi& api);
void ajouter_achat(Noyau& n, TableApi& api, httplib::Server& s);
void ajouter_fichiers(Noyau& n, httplib::Server& s);

}  // namespace vxg::demo

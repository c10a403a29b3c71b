#pragma once
// The stand-in's HTML pages and JSON answers.
#include <httplib.h>

#include <string>
#include <string_view>

#include "noyau.hpp"

namespace vxg::demo {

std::string echapper_html(std::string_view texte);
// A whole page in the service's look: title and body markup.
std::string page_html(std::string_view titre, std::string_view contenu);
void repondre_html(httplib::Response& res, int status, const std::string& html);
void repondre_json(httplib::Response& res, const Reponse& r);

}  // namespace vxg::demo

#pragma once
// The relay's replies to the tools, byte for byte.
#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>
#include <string>
#include <string_view>

namespace vxg::relais {

inline constexpr std::string_view corps_requete_illisible = R"({"ok":false,"erreur":"requete"})";
inline constexpr std::string_view corps_jeu_inconnu = R"({"ok":false,"erreur":"jeu_inconnu"})";
inline constexpr std::string_view corps_route_inconnue = R"({"ok":false,"erreur":"route_inconnue"})";
// To a request that names another host than this machine (a page after DNS rebinding).
inline constexpr std::string_view corps_hote_refuse = R"({"ok":false,"erreur":"hote"})";

// To a call that a web page's markup made (an image, a link, a form), and the journal's detail.
inline constexpr std::string_view corps_page_refusee = R"({"ok":false,"erreur":"origine"})";
inline constexpr std::string_view detail_page_refusee = "page web refusée";

std::string_view raison(int status);

// Status line, the four fixed headers, blank line, body.
std::string texte_reponse(int status, std::string_view corps);

// Writes the whole reply; a failed write is the end of the connection and nothing else.
asio::awaitable<void> repondre(asio::ip::tcp::socket& socket, int status, std::string_view corps);

}  // namespace vxg::relais

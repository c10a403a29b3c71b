/*
 * Builds each reply as one complete string, headers and body, and sends it in one write; the
 * headers announce that the connection closes afterwards.
 */
#include "relais/reponse.hpp"

#include <asio/write.hpp>

#include "relais/delai.hpp"

namespace vxg::relais {

std::string_view raison(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    // Covers 502 and any status without its own case.
    default: return "Bad Gateway";
  }
}

std::string texte_reponse(int status, std::string_view corps) {
  std::string r;
  r.reserve(160 + corps.size());
  r += "HTTP/1.1 ";
  r += std::to_string(status);
  r += ' ';
  r += raison(status);
  r += "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: ";
  // Counts bytes, not characters: "é" in UTF-8 adds two.
  r += std::to_string(corps.size());
  r += "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  r += corps;
  return r;
}

asio::awaitable<void> repondre(asio::ip::tcp::socket& socket, int status, std::string_view corps) {
  // Must outlive the write, since asio::buffer only points at it.
  std::string texte = texte_reponse(status, corps);
  co_await asio::async_write(socket, asio::buffer(texte), sans_exception);
}

}  // namespace vxg::relais

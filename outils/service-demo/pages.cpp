/*
 * Builds complete HTML pages and fills HTTP responses with markup or JSON. page_html puts a title
 * and a body fragment into one fixed document with inline styles; the title passes through
 * echapper_html, the fragment goes in as it is. The two response helpers set the status and the
 * body with its UTF-8 content type.
 */
#include "pages.hpp"

namespace vxg::demo {

std::string echapper_html(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (char c : texte) {
    // Each input character is looked at once, so the ampersand of an inserted entity is not
    // escaped again.
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string page_html(std::string_view titre, std::string_view contenu) {
  std::string html =
      "<!doctype html><html lang=\"fr\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>";
  html += echapper_html(titre);
  html +=
      "</title><style>"
      "body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;"
      "background:#07080c;color:#eef1f7;font:16px system-ui,sans-serif}"
      "main{background:#12141c;border-radius:16px;padding:32px;max-width:420px;width:90%;text-align:center}"
      "h1{font-size:22px;margin:0 0 12px}p{color:#9aa4b8}"
      "button{font:inherit;border:0;border-radius:10px;padding:12px 20px;margin:6px;cursor:pointer}"
      ".oui{background:#5865f2;color:#fff}.non{background:#2a2e3b;color:#eef1f7}"
      "select{font:inherit;padding:8px;border-radius:8px;margin:8px 0}"
      "</style></head><body><main>";
  // Inserted as markup: the caller must have escaped plain text inside it with echapper_html.
  html += contenu;
  html += "</main></body></html>";
  return html;
}

void repondre_html(httplib::Response& res, int status, const std::string& html) {
  res.status = status;
  res.set_content(html, "text/html; charset=utf-8");
}

void repondre_json(httplib::Response& res, const Reponse& r) {
  res.status = r.status;
  res.set_content(r.corps.dump(), "application/json; charset=utf-8");
}

}  // namespace vxg::demo

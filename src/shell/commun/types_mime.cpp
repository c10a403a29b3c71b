/*
 * Maps a file path to a media type by lower-casing the extension of its last component and
 * searching a fixed table, with a generic binary type when nothing matches.
 */
#include "shell/commun/types_mime.hpp"

#include <array>
#include <string>
#include <utility>

#include "texte/casse.hpp"

namespace vxg::shell {

std::string_view type_mime(std::string_view chemin) {
  // Module scripts are refused by the engine unless served with a JavaScript type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> types{{
      {"html", "text/html"},
      {"htm", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"avif", "image/avif"},
      {"ico", "image/x-icon"},
      {"woff2", "font/woff2"},
      {"woff", "font/woff"},
      {"ttf", "font/ttf"},
      {"txt", "text/plain"},
      {"wasm", "application/wasm"},
      {"mp3", "audio/mpeg"},
  }};
  // The folders are cut off first so that their dots do not count: "/v1.2/LICENSE" has no
  // extension, not "2/LICENSE".
  auto barre = chemin.rfind('/');
  auto nom = barre == std::string_view::npos ? chemin : chemin.substr(barre + 1);
  // The last dot decides, so "app.min.js" gives "js". A name ending in a dot gives an empty
  // extension, which matches no entry.
  auto point = nom.rfind('.');
  if (point == std::string_view::npos) return "application/octet-stream";
  const std::string ext = texte::minuscules_ascii(nom.substr(point + 1));
  for (const auto& [e, t] : types)
    if (e == ext) return t;
  return "application/octet-stream";
}

}  // namespace vxg::shell

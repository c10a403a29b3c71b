/*
 * Turns the bytes of a response body into UTF-8 text. A byte order mark decides first, then the
 * charset named by the Content-Type, then UTF-8 by default. Conversion goes through iconv and puts
 * U+FFFD where bytes cannot be decoded, so bad input shortens no text; a charset unknown to iconv
 * falls back to repairing the bytes as UTF-8.
 */
#include "service/texte_corps.hpp"

#include <iconv.h>

#include <array>
#include <cerrno>

#include "texte/utf8.hpp"

namespace vxg {
namespace {

constexpr std::string_view remplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string_view rogner(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Changes only A to Z, whatever the locale.
std::string minuscules(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// The iconv name for a web charset label; the Latin-1 family is read as windows-1252, as browsers do.
std::string nom_iconv(const std::string& etiquette) {
  static constexpr std::array<std::string_view, 9> latin1 = {
      "iso-8859-1", "iso8859-1", "latin1", "l1", "us-ascii", "ascii", "cp1252", "windows-1252", "iso_8859-1"};
  // The comparison is exact: the label must already be in lower case, as charset_de returns it.
  for (auto e : latin1)
    if (etiquette == e) return "WINDOWS-1252";
  return etiquette;
}

// Converts with iconv; nothing when the charset is unknown to it.
std::optional<std::string> convertir(std::string_view octets, const std::string& charset) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string r;
  r.reserve(octets.size() * 2);
  std::array<char, 4096> tampon;
  char* entree = const_cast<char*>(octets.data());
  std::size_t reste = octets.size();
  // iconv moves `entree` and `reste` itself. When the buffer is full (E2BIG), its content has just
  // been appended and the next round goes on with an empty one.
  while (reste > 0) {
    char* sortie = tampon.data();
    std::size_t place = tampon.size();
    std::size_t n = iconv(cd, &entree, &reste, &sortie, &place);
    r.append(tampon.data(), tampon.size() - place);
    if (n != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // An invalid or truncated sequence: one replacement character, then the next byte.
    r += remplacement;
    // Skipping a byte guarantees progress. In UTF-16LE, the bytes 41 00 42 give "A", then one
    // U+FFFD for the lone 42, and the loop ends.
    ++entree;
    --reste;
    // Puts the converter back in its initial state before it resumes after the bad byte.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // A null input flushes what a stateful conversion still holds.
  char* sortie = tampon.data();
  std::size_t place = tampon.size();
  iconv(cd, nullptr, nullptr, &sortie, &place);
  r.append(tampon.data(), tampon.size() - place);
  iconv_close(cd);
  return r;
}

}  // namespace

// The first charset parameter wins. For `text/html; charset="ISO-8859-1"`, the parameter starts
// after the ';' at index 9, the quotes are removed and the result is iso-8859-1. Without such a
// parameter the result is empty.
std::string charset_de(std::string_view content_type) {
  std::size_t debut = content_type.find(';');
  while (debut != std::string_view::npos) {
    std::size_t fin = content_type.find(';', debut + 1);
    std::string_view parametre =
        rogner(content_type.substr(debut + 1, fin == std::string_view::npos ? std::string_view::npos : fin - debut - 1));
    std::size_t egal = parametre.find('=');
    if (egal != std::string_view::npos && minuscules(rogner(parametre.substr(0, egal))) == "charset") {
      std::string_view valeur = rogner(parametre.substr(egal + 1));
      if (valeur.size() >= 2 && valeur.front() == '"' && valeur.back() == '"')
        valeur = valeur.substr(1, valeur.size() - 2);
      return minuscules(rogner(valeur));
    }
    debut = fin;
  }
  return {};
}

std::string texte_corps(std::string_view octets, const std::optional<std::string>& content_type) {
  // The mark outranks the declared charset and is cut off, so it does not end up in the text.
  if (octets.starts_with("\xEF\xBB\xBF")) return texte::reparer_utf8_par_octet(octets.substr(3));
  if (octets.starts_with("\xFF\xFE")) return convertir(octets.substr(2), "UTF-16LE").value_or(std::string());
  if (octets.starts_with("\xFE\xFF")) return convertir(octets.substr(2), "UTF-16BE").value_or(std::string());

  const std::string charset = content_type ? charset_de(*content_type) : std::string();
  if (charset.empty() || charset == "utf-8" || charset == "utf8") return texte::reparer_utf8_par_octet(octets);
  auto converti = convertir(octets, nom_iconv(charset));
  if (!converti) return texte::reparer_utf8_par_octet(octets);
  return texte::reparer_utf8_par_octet(*converti);
}

}  // namespace vxg

#include <gtest/gtest.h>

#include "http/texte_corps.hpp"

namespace vxg {
namespace {

struct CasCharset {
  const char* content_type;
  const char* attendu;
};

TEST(TexteCorps, CharsetDuContentType) {
  const CasCharset cas[] = {
      {"application/json", ""},
      {"application/json; charset=UTF-8", "utf-8"},
      {"application/json;charset=\"ISO-8859-1\"", "iso-8859-1"},
      {"text/html; Charset = Windows-1252 ; q=1", "windows-1252"},
      {"text/plain; format=flowed; charset=koi8-r", "koi8-r"},
      {"", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(charset_de(c.content_type), c.attendu) << c.content_type;
}

struct CasTexte {
  std::string octets;
  std::optional<std::string> content_type;
  std::string attendu;
};

TEST(TexteCorps, DecodeSelonLeCharsetAnnonce) {
  const CasTexte cas[] = {
      {"{\"n\":\"\xC3\xA9t\xC3\xA9\"}", std::nullopt, "{\"n\":\"été\"}"},
      {"{\"n\":\"\xE9t\xE9\"}", "application/json; charset=ISO-8859-1", "{\"n\":\"été\"}"},
      // Latin-1 labels read as windows-1252, as browsers do: 0x80 is the euro sign.
      {"\x80", "text/plain; charset=latin1", "€"},
      {"\x80", "text/plain; charset=windows-1252", "€"},
      {"\xC1", "text/plain; charset=koi8-r", "а"},
      // Invalid UTF-8 is replaced, not dropped.
      {"a\xFF" "b", "application/json; charset=utf-8", "a\xEF\xBF\xBD" "b"},
      {"a\xC3", std::nullopt, "a\xEF\xBF\xBD"},
      {"\xED\xA0\x80", std::nullopt, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // An unknown charset falls back to UTF-8.
      {"\xC3\xA9", "text/plain; charset=pas-un-charset", "é"},
      // A byte-order mark wins over the header.
      {"\xEF\xBB\xBF{}", "application/json; charset=iso-8859-1", "{}"},
      {std::string("\xFF\xFE{\0}\0", 6), std::nullopt, "{}"},
      {std::string("\xFE\xFF\0{\0}", 6), std::nullopt, "{}"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(texte_corps(c.octets, c.content_type), c.attendu) << c.content_type.value_or("(aucun)");
}

}  // namespace
}  // namespace vxg

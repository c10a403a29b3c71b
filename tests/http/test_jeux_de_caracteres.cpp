/*
 * Checks the decoding of bytes into UTF-8 from a charset label, for the single-byte charsets and
 * for UTF-16. The tests keep two failures apart: an unknown label gives no value at all, while
 * bytes that mean nothing in a known charset become U+FFFD and the decoding goes on. Tables of
 * cases pair a label and its input bytes with the expected UTF-8, and one test walks the label
 * table itself.
 */
#include <gtest/gtest.h>

#include "http/jeux_de_caracteres.hpp"
#include "http/tables_caracteres.hpp"

namespace vxg {
namespace {

struct CasCharset {
  const char* etiquette;
  std::string octets;
  std::string attendu;
};

// One telling byte per charset, against the charts of the charsets themselves.
TEST(JeuxDeCaracteres, OctetsHautsSelonLeCharset) {
  // The bytes EF BF BD are U+FFFD in UTF-8, expected where a charset leaves a position empty.
  // Several rows use another label of a charset, such as latin2 or cp1251, and the last row checks
  // that plain ASCII passes unchanged.
  const CasCharset cas[] = {
      {"windows-1252", "\x80\x9F", "€Ÿ"},
      {"windows-1252", "\x81", "\xEF\xBF\xBD"},  // no character there
      {"iso-8859-1", "caf\xE9 \x80", "café €"},   // the Latin-1 family reads as windows-1252
      {"us-ascii", "\x80", "€"},
      {"cp819", "\x96", "–"},
      {"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4", "Привет"},
      {"koi8-u", "\xA4", "є"},
      {"windows-1251", "\xCF\xF0\xE8", "При"},
      {"ibm866", "\x80\xAF", "Ап"},
      {"iso-8859-5", "\xB0", "А"},
      {"iso-8859-2", "\xA1\xB9", "Ąš"},
      {"windows-1250", "\x8A\xB9", "Šą"},
      {"iso-8859-3", "\xA1", "Ħ"},
      {"iso-8859-4", "\xA1", "Ą"},
      {"iso-8859-6", "\xC7", "ا"},
      {"iso-8859-6", "\xA1", "\xEF\xBF\xBD"},
      {"windows-1256", "\xC7", "ا"},
      {"iso-8859-7", "\xC1\xE1", "Αα"},
      {"windows-1253", "\xC1", "Α"},
      {"iso-8859-8", "\xE0", "א"},
      {"windows-1255", "\xE0", "א"},
      {"iso-8859-9", "\xD0\xFD", "Ğı"},
      {"windows-1254", "\xD0", "Ğ"},
      {"iso-8859-10", "\xA1", "Ą"},
      {"iso-8859-11", "\xA1", "ก"},
      {"tis-620", "\xA1", "ก"},
      {"windows-874", "\xA1", "ก"},
      {"iso-8859-13", "\xC0", "Ą"},
      {"iso-8859-14", "\xA1", "Ḃ"},
      {"iso-8859-15", "\xA4\xBD", "€œ"},
      {"iso-8859-16", "\xA4", "€"},
      {"windows-1257", "\xC0", "Ą"},
      {"windows-1258", "\xC3", "Ă"},
      {"macintosh", "\x8E\xA5", "é•"},
      {"latin2", "\xA1", "Ą"},
      {"cp1251", "\xC0", "А"},
      {"koi8-r", "ASCII {\"a\":1}", "ASCII {\"a\":1}"},
  };
  for (const auto& c : cas) {
    auto r = decoder_charset(c.octets, c.etiquette);
    ASSERT_TRUE(r.has_value()) << c.etiquette;
    EXPECT_EQ(*r, c.attendu) << c.etiquette;
  }
}

TEST(JeuxDeCaracteres, EtiquetteInconnue) {
  // Labels match exactly and in lower case: "koi8-r" is known and "KOI8-R" is not, so the caller
  // must lower the case first. utf-8 gives no value here either.
  for (const char* e : {"pas-un-charset", "", "KOI8-R", "utf-8", "x-user-defined"})
    EXPECT_FALSE(decoder_charset("abc", e).has_value()) << e;
}

// The labels are searched by halves: every one of them must be found.
TEST(JeuxDeCaracteres, ToutesLesEtiquettesSontTrouvees) {
  // Without this an empty table would let the loop below pass with nothing checked.
  ASSERT_GT(etiquettes_charsets().size(), 100u);
  for (const auto& e : etiquettes_charsets()) {
    auto r = decoder_charset("\xC1", e.etiquette);
    ASSERT_TRUE(r.has_value()) << e.etiquette;
    // Not empty is all that can be asked of every charset: where C1 stands for no character, the
    // result is still U+FFFD.
    EXPECT_FALSE(r->empty()) << e.etiquette;
  }
}

// `nom` identifies the case in a failure message, since many cases share one label.
struct CasUtf16 {
  const char* nom;
  std::string octets;
  std::string etiquette;
  std::string attendu;
};

TEST(JeuxDeCaracteres, Utf16) {
  const std::string fffd = "\xEF\xBF\xBD";
  // The lengths are explicit because a zero byte would otherwise end the text. Little-endian 3D D8
  // 00 DE gives units D83D and DE00, so 0x10000 + (0x3D << 10) + 0x200 = U+1F600, or F0 9F 98 80.
  // For the lone high half, 3D D8 41 00: D83D is not followed by a low half and gives U+FFFD;
  // decoding resumes at D8, reads D8 41 as U+41D8 (E4 87 98), and the last 00 alone gives U+FFFD.
  // That literal is split because "\xD8A" would take the A as a hex digit.
  const CasUtf16 cas[] = {
      {"petit-boutiste", std::string("{\0\xE9\0}\0", 6), "utf-16le", "{é}"},
      {"gros-boutiste", std::string("\0{\0\xE9\0}", 6), "utf-16be", "{é}"},
      {"sans marque : petit-boutiste", std::string("A\0", 2), "utf-16", "A"},
      {"paire de substitution", std::string("\x3D\xD8\x00\xDE", 4), "utf-16le", "\xF0\x9F\x98\x80"},
      {"paire de substitution (gros)", std::string("\xD8\x3D\xDE\x00", 4), "utf-16be", "\xF0\x9F\x98\x80"},
      {"octet seul à la fin", std::string("A\0B", 3), "utf-16le", "A" + fffd},
      {"paire coupée à la fin", std::string("A\0\x3D\xD8", 4), "utf-16le", "A" + fffd + fffd},
      // After an error the decoder goes on one byte further, not one unit.
      {"haute seule", std::string("\x3D\xD8" "A\0", 4), "utf-16le", fffd + "\xE4\x87\x98" + fffd},
      {"basse seule", std::string("\x00\xDC", 2), "utf-16le", fffd + fffd},
  };
  for (const auto& c : cas) {
    auto r = decoder_charset(c.octets, c.etiquette);
    ASSERT_TRUE(r.has_value()) << c.nom;
    EXPECT_EQ(*r, c.attendu) << c.nom;
  }
}

}  // namespace
}  // namespace vxg

// Writes the seed corpora of every fuzz target, made from the test suites' fixtures: the URL
// conformance inputs, the relay's requests and tool bodies, zip archives with hostile names, every
// compression method and bad checksums, a real minisign key and signature, registries, sessions and
// update manifests. Usage: fuzz-graines FOLDER (one sub-folder per target).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "zip_ecrit.hpp"

namespace fs = std::filesystem;
using namespace vxg::essai;

namespace {

// Set by main before the first seed is written; graine builds its paths from it.
fs::path sortie;

// The counter is shared by all targets, so numbers don't restart in each folder: if the last url
// seed is 40, the first requete seed is 41. Running again with the same inputs overwrites the same
// names.
void graine(const std::string& cible, const std::string& octets) {
  static std::size_t numero = 0;
  fs::create_directories(sortie / cible);
  std::ofstream(sortie / cible / ("graine-" + std::to_string(++numero)), std::ios::binary) << octets;
}

// Gives an empty string when the file can't be opened, which url relies on.
std::string lire(const fs::path& f) {
  std::ifstream flux(f, std::ios::binary);
  std::stringstream s;
  s << flux.rdbuf();
  return s.str();
}

// One leftover byte ends in "==" and two end in "=": "a" gives "YQ==", "ab" gives "YWI=".
std::string base64(const std::string& octets) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  std::size_t i = 0;
  for (; i + 2 < octets.size(); i += 3) {
    unsigned v = (unsigned char)octets[i] << 16 | (unsigned char)octets[i + 1] << 8 | (unsigned char)octets[i + 2];
    for (int k = 18; k >= 0; k -= 6) r += alphabet[(v >> k) & 63];
  }
  if (i + 1 == octets.size()) {
    unsigned v = (unsigned char)octets[i] << 16;
    r += alphabet[(v >> 18) & 63];
    r += alphabet[(v >> 12) & 63];
    r += "==";
  } else if (i + 2 == octets.size()) {
    unsigned v = (unsigned char)octets[i] << 16 | (unsigned char)octets[i + 1] << 8;
    for (int k = 18; k >= 6; k -= 6) r += alphabet[(v >> k) & 63];
    r += "=";
  }
  return r;
}

// Deterministic lowercase text that starts "ahovc". The i / 13 term shifts the sequence every 13
// letters, so it doesn't simply repeat every 26: position 13 gives 'o' (92 % 26 = 14) where 7 * i
// alone would give 'n'.
std::string texte_varie(std::size_t n) {
  std::string t;
  for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return t;
}

void url(const fs::path& donnees_wpt) {
  // Parsing without exceptions turns a missing or broken file into a discarded value. That is not
  // an array, so only the fixed URLs below are then written.
  auto doc = nlohmann::json::parse(lire(donnees_wpt / "urltestdata.json"), nullptr, false);
  if (doc.is_array())
    for (const auto& cas : doc)
      if (cas.is_object() && cas.contains("input") && cas["input"].is_string()) graine("url", cas["input"].get<std::string>());
  for (const char* u : {"https://127.0.0.1:8443/games/telecharger.php?jeu=x", "http://[::1]:7480/kestrad/action",
                        "https://xn--caf-dma.example/%C3%A9?q=%zz#f", "mailto:x@y", "file:///C:/a/../b"})
    graine("url", u);
}

void requete() {
  const std::string sep = "\r\n";
  // Mixes well-formed requests with odd ones: doubled spaces, a header line without a colon, a
  // repeated User-Agent, a tab and a U+2003 space as separators, bare line feeds, and two requests
  // in one stream. Lengths are stressed too: "+12" followed by a second Content-Length, and 70000
  // announced with only 3000 bytes sent.
  for (std::string r : std::initializer_list<std::string>{
           "GET /kestrad/action?fx=bombe HTTP/1.1\r\nHost: 127.0.0.1:7480\r\n\r\n",
           "POST /kestrad/action HTTP/1.1\r\nContent-Type: application/json\r\nUser-Agent: TikFinity/2.0\r\n"
           "Content-Length: 33\r\n\r\n{\"nickname\":\"Luna\",\"giftName\":\"x\"}",
           "POST  /kestrad/action?fx=bombe HTTP/1.1\r\n  Content-Type :  application/json \r\nsans deux points\r\n"
           "USER-AGENT: TikFinity/2.0\r\nX-Vide:\r\nuser-agent: second\r\n\r\n",
           "GET\t/a\xE2\x80\x83HTTP/1.1\r\nX: \xFF\r\n\r\n",
           "OPTIONS / HTTP/1.1\r\n\r\n",
           "POST /x HTTP/1.1\r\nContent-Length: +12\r\nContent-Length: 5\r\n\r\nabcdefghijkl",
           "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
           "POST /x HTTP/1.1\r\nContent-Length: 70000\r\n\r\n" + std::string(3000, 'z'),
           "GET /a HTTP/1.1\nHost: x\n\n",
           "GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n",
           "GET\r\n\r\n",
       })
    graine("requete", r);
}

// Each seed is body, content type, user agent and query, in the order the viewer target cuts them.
void viewer() {
  // The length is given because the separator contains a NUL, at which a plain C string would
  // stop.
  const std::string s("\xFF\0", 2);
  const std::string corps[] = {
      R"({"uniqueId":"luna_7","nickname":"Luna","profilePictureUrl":"https://p.example/l.jpg","giftName":"Rose","diamondCount":1,"repeatCount":3})",
      R"({"uniqueId":"luna_7","nickname":"Luna","tikfinityUserId":12})",
      R"({"data":{"user":{"nickname":"Luna"}}})",
      R"({"a":{"b":{"c":{"nickname":"L3"}}}})",
      R"({"nickname":"{nickname}","name":"Ann","repeatCount":"99999999999"})",
      R"({"nickname":1E2,"userId":-3,"avatar":"http://x"})",
      "nickname=Luna&giftName=Rose&repeatCount=4&nickname=Last",
      "username=%E2%9C%93+Z%C3%B6e&avatar=https%3A%2F%2Fp.example%2Fa.jpg",
      "\"\\ud83d\\ude00\"",
  };
  const std::string types[] = {"application/json", "application/x-www-form-urlencoded", ""};
  const std::string agents[] = {"", "SyncLive/1.0", "Tik360", "StreamToEarn", "TikFinity"};
  const std::string requetes[] = {"fx=bombe", "username={nickname}&gift=%gift%&d=$diamonds",
                                  "a=1&a=2&username=x&uid=", ""};
  // The lists have different lengths, so the remainders vary the pairing: body 7, the
  // percent-encoded form, goes with the form content type, "Tik360" and the empty query. A body
  // may meet a type that doesn't match it.
  for (std::size_t i = 0; i < std::size(corps); ++i)
    graine("viewer", corps[i] + s + types[i % 3] + s + agents[i % 5] + s + requetes[i % 4]);
}

// Makes the key and signatures with the real tool in a scratch folder, cleared first so that
// leftovers of an earlier run can't be picked up.
void minisign() {
  const fs::path d = fs::temp_directory_path() / "vxg-graines-minisign";
  fs::remove_all(d);
  fs::create_directories(d);
  // Opens a single quote that each use below closes after the file name, as in '<folder>/a.pub'.
  const std::string q = "'" + d.string() + "/";
  std::ofstream(d / "jeu.zip", std::ios::binary) << texte_varie(1000);
  // Creates a key without a password, so nothing prompts, then signs the same file twice: in the
  // default format, then with -l in the legacy one. The && chain stops at the first failure.
  const std::string commandes =
      "minisign -G -W -f -p " + q + "a.pub' -s " + q + "a.key' >/dev/null && minisign -S -s " + q + "a.key' -m " + q +
      "jeu.zip' -t 'timestamp:1\tfile:jeu.zip\thashed' >/dev/null && minisign -S -l -s " + q + "a.key' -m " + q +
      "jeu.zip' -x " + q + "ancien.minisig' >/dev/null";
  // A failure here skips only this target; main goes on with the others.
  if (std::system(commandes.c_str()) != 0) {
    std::cerr << "minisign absent: no minisign seeds\n";
    return;
  }
  // The first signature has no -x, so minisign names it after the file it signs. Each of the three
  // files becomes three seeds: as it is, in base64, and with CRLF line ends.
  for (const char* f : {"a.pub", "jeu.zip.minisig", "ancien.minisig"}) {
    const std::string t = lire(d / f);
    graine("minisign", t);
    graine("minisign", base64(t));
    std::string crlf;
    for (char c : t) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    graine("minisign", crlf);
  }
  fs::remove_all(d);
}

void zips() {
  // The first archive is mostly ordinary, with a setuid file and an inner link. The next ones
  // climb out with "..", use an absolute path, or write through a link made by an earlier entry.
  // In the chained case, "x/b/../.." looks like the root by its text, but x/b leads to z, so
  // following it ends one level above. Mode 060600 marks a block device. The name with a NUL needs
  // its length of 19 to keep what follows "ok", and the last two carry 0x1234 as checksum.
  const std::vector<std::vector<EntreeZip>> archives = {
      {dossier("Jeu/"), fichier("Jeu/VEXORA KESTRAD.exe", "binaire", 0100755), fichier("Jeu/lisezmoi.txt", "texte"),
       fichier("Jeu/Data/niveau.dat", "niveau", 0100600), fichier("suid", "x", 0104755),
       lien("Jeu/lien", "lisezmoi.txt")},
      {fichier("ok.txt", "x"), fichier("../evade.txt", "x")},
      {fichier("a/../../evade.txt", "x")},
      {fichier("/tmp/vxg-evasion/absolu.txt", "x")},
      {lien("l", "/tmp/vxg-evasion"), fichier("l/evade.txt", "x")},
      {lien("l", "../../dehors"), fichier("l/evade.txt", "x")},
      {dossier("a/"), lien("a/l", "../../..")},
      {dossier("x/"), dossier("z/"), lien("x/b", "../z"), lien("a", "x/b/../..")},
      {dossier("a/"), lien("a/boucle", ".")},
      {fichier("disque", "", 060600)},
      {fichier(std::string("ok\0/../../evade.txt", 19), "x")},
      {{"f", "contenu", Methode::stocke, 0100644, 0x1234u}},
      {{"f", texte_varie(5000), Methode::deflate, 0100644, 0x1234u}},
  };
  for (const auto& a : archives) graine("zip", zip(a));
  // One archive per method, so that each decompressor has a starting point; the std::nullopt
  // stands where the archives above force a checksum.
  for (Methode m : {Methode::stocke, Methode::deflate, Methode::bzip2, Methode::lzma, Methode::xz, Methode::zstd})
    graine("zip", zip({{"jeu/donnees.bin", texte_varie(3000), m, 0100644, std::nullopt}, fichier("jeu/b", "b")}));
  std::string tronque = zip({fichier("a.txt", "aaaa"), fichier("b.txt", "bbbb")});
  // Losing the last 10 bytes cuts into the end record, which takes 22 bytes in a zip without a
  // comment, while the entries before it stay whole.
  graine("zip", tronque.substr(0, tronque.size() - 10));
  graine("zip", "PK\x03\x04 ceci n'est pas une archive");
}

void etat() {
  // First byte odd: installes.json; even: session.json.
  for (std::string r : {"{\n  \"vexora-kestrad\": \"1.2.0\",\n  \"vexora-grux\": \"0.9\"\n}", "{}", "[]",
                        "{\"a\": 1}", "{\"a\": \"1\",}", "{\"\\u00e9\\ud83d\\ude00\": \"\\u0000\"}", ""})
    graine("etat", "\x01" + r);
  // Tests both rules for a token: 64 hex digits pass, 63 are too short, and 63 followed by 'g'
  // have the right length but a wrong digit.
  for (std::string s : std::initializer_list<std::string>{"{\"token\":\"" + std::string(64, 'a') + "\"}", "{\"token\":\"" + std::string(63, 'F') + "\"}",
                        "{\"token\":\"" + std::string(63, '0') + "g\"}", "{\"token\":1,\"autre\":\"x\"}", "null"})
    graine("etat", "\x02" + s);
}

void manifeste() {
  // The two seeds made of a pair of versions are for the comparison check, since the target splits
  // its input at the first line feed. One pair differs in its pre-release part, the other only in
  // its build metadata.
  for (std::string m : {
           R"({"version": "0.2.0", "notes": "Corrections", "pub_date": "2026-11-02T10:00:00Z",
  "url": "https://exemple.test/global", "signature": "c2lnLWdsb2JhbGU=",
  "platforms": {"windows-x86_64": {"url": "https://exemple.test/win.exe", "signature": "c2lnLXdpbg=="},
    "linux-x86_64": {"url": "https://exemple.test/vexora-games", "signature": "c2lnLWxpbnV4"}}})",
           R"({"version": "0.1.1-rc.1+build.5"})",
           R"({"version": "1.0.0", "url": "http://exemple.test/x", "signature": "s"})",
           R"({"version": "01.2.3"})",
           "1.0.0-alpha.1\n1.0.0-alpha.beta",
           "1.0.0+meta\n1.0.0",
           "pas du json",
       })
    graine("manifeste", m);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz-graines FOLDER WPT_DATA_FOLDER\n";
    return 2;
  }
  // Must come before the calls below, which all write under this folder. Their order also fixes
  // the seed numbers.
  sortie = argv[1];
  url(argv[2]);
  requete();
  viewer();
  minisign();
  zips();
  etat();
  manifeste();
  return 0;
}

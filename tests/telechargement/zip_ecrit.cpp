/*
 * Builds a zip archive in memory, and separately writes bytes to disk. Each entry's content goes
 * through the compressor its method selects, then lands in the archive behind a local header and
 * its name, while a matching central record accumulates in a second string. Those records are
 * appended after the last entry, followed by the end record that locates them, so offsets are
 * noted as the archive grows. Compression that does not complete throws.
 */
#include "zip_ecrit.hpp"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <fstream>
#include <stdexcept>

namespace vxg::essai {
namespace {

// Low byte first, as zip requires whatever the host's byte order. Bits above the low 16 are
// dropped.
void le16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first: 0x04034b50 comes out as 50 4B 03 04, the "PK" signature.
void le32(std::string& s, std::uint32_t v) {
  le16(s, v & 0xFFFF);
  le16(s, v >> 16);
}

std::string deflate_brut(const std::string& d) {
  z_stream z{};
  // Negative window bits give raw deflate with a 32 KiB window. Zip wants no zlib header or
  // trailer, since it keeps its own checksum.
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string sortie(deflateBound(&z, d.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(d.data()));
  z.avail_in = static_cast<uInt>(d.size());
  z.next_out = reinterpret_cast<Bytef*>(sortie.data());
  z.avail_out = static_cast<uInt>(sortie.size());
  // One call must consume all the input, so anything but Z_STREAM_END means the output buffer was
  // too small or the stream failed.
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  sortie.resize(z.total_out);
  deflateEnd(&z);
  return sortie;
}

std::string bzip2(const std::string& d) {
  // bzip2 can grow its input: the library asks for 1% more plus 600 bytes. On input n is the
  // capacity, on return the compressed length.
  std::string sortie(d.size() + d.size() / 100 + 700, '\0');
  unsigned int n = static_cast<unsigned int>(sortie.size());
  if (BZ2_bzBuffToBuffCompress(sortie.data(), &n, const_cast<char*>(d.data()), static_cast<unsigned int>(d.size()), 9, 0,
                               0) != BZ_OK)
    throw std::runtime_error("bzip2");
  sortie.resize(n);
  return sortie;
}

std::string lzma_xz(const std::string& d) {
  std::string sortie(lzma_stream_buffer_bound(d.size()), '\0');
  std::size_t n = 0;
  if (lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(d.data()), d.size(),
                              reinterpret_cast<uint8_t*>(sortie.data()), &n, sortie.size()) != LZMA_OK)
    throw std::runtime_error("xz");
  sortie.resize(n);
  return sortie;
}

// Zip's LZMA: a 4-byte header (SDK version, properties size), the 5 property bytes, then the raw
// LZMA stream ended by its end marker. The "alone" format gives the properties and the stream.
std::string lzma_zip(const std::string& d) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  lzma_stream s = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&s, &options) != LZMA_OK) throw std::runtime_error("lzma");
  std::string seul(d.size() + d.size() / 2 + 1024, '\0');
  s.next_in = reinterpret_cast<const uint8_t*>(d.data());
  s.avail_in = d.size();
  s.next_out = reinterpret_cast<uint8_t*>(seul.data());
  s.avail_out = seul.size();
  if (lzma_code(&s, LZMA_FINISH) != LZMA_STREAM_END) throw std::runtime_error("lzma");
  // The "alone" header takes 13 bytes: 5 of properties, then an 8-byte uncompressed size. Zip
  // stores that size in its own headers, so bytes 5 to 12 are skipped and the LZMA stream starts
  // at 13.
  seul.resize(s.total_out);
  lzma_end(&s);
  std::string sortie;
  sortie += '\x10';
  sortie += '\x02';
  le16(sortie, 5);
  sortie += seul.substr(0, 5);
  sortie += seul.substr(13);
  return sortie;
}

std::string zstd(const std::string& d) {
  std::string sortie(ZSTD_compressBound(d.size()), '\0');
  auto n = ZSTD_compress(sortie.data(), sortie.size(), d.data(), d.size(), 3);
  // ZSTD_compress returns its errors through the same size_t as the length, so test it before
  // resizing.
  if (ZSTD_isError(n)) throw std::runtime_error("zstd");
  sortie.resize(n);
  return sortie;
}

std::string compresser(const EntreeZip& e) {
  switch (e.methode) {
    case Methode::stocke: return e.contenu;
    case Methode::deflate: return deflate_brut(e.contenu);
    case Methode::bzip2: return bzip2(e.contenu);
    case Methode::lzma: return lzma_zip(e.contenu);
    case Methode::zstd: return zstd(e.contenu);
    case Methode::xz: return lzma_xz(e.contenu);
  }
  // Reached by a number cast to Methode outside the enum: the content is stored as is, under that
  // unknown method number.
  return e.contenu;
}

}  // namespace

std::string zip(const std::vector<EntreeZip>& entrees) {
  std::string archive, central;
  for (const auto& e : entrees) {
    // The checksum covers the uncompressed bytes. A value supplied by the entry replaces it in
    // both headers, so they agree with each other even when it is wrong.
    std::uint32_t crc = e.crc.value_or(
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.contenu.data()), static_cast<uInt>(e.contenu.size()))));
    std::string donnees = compresser(e);
    std::uint16_t drapeaux = e.methode == Methode::lzma ? 0x0002 : 0;  // LZMA end marker present
    std::uint16_t version = e.methode == Methode::stocke ? 10 : e.methode == Methode::deflate ? 20 : 63;
    // Taken before the local header is appended, as the central record must point at its
    // signature. A stored entry "a" of 3 bytes takes 30 + 1 + 3 bytes, so the next offset is 34.
    auto offset = static_cast<std::uint32_t>(archive.size());

    std::string local;
    le32(local, 0x04034b50);
    le16(local, version);
    le16(local, drapeaux);
    le16(local, static_cast<std::uint16_t>(e.methode));
    le16(local, 0);       // time
    le16(local, 0x5821);  // date: 2024-01-01
    le32(local, crc);
    le32(local, static_cast<std::uint32_t>(donnees.size()));
    le32(local, static_cast<std::uint32_t>(e.contenu.size()));
    le16(local, static_cast<std::uint16_t>(e.nom.size()));
    le16(local, 0);
    archive += local + e.nom + donnees;

    le32(central, 0x02014b50);
    le16(central, (3 << 8) | 63);  // made by Unix: the external attributes hold the mode
    le16(central, version);
    le16(central, drapeaux);
    le16(central, static_cast<std::uint16_t>(e.methode));
    le16(central, 0);
    le16(central, 0x5821);
    le32(central, crc);
    le32(central, static_cast<std::uint32_t>(donnees.size()));
    le32(central, static_cast<std::uint32_t>(e.contenu.size()));
    le16(central, static_cast<std::uint16_t>(e.nom.size()));
    le16(central, 0);
    le16(central, 0);
    le16(central, 0);
    le16(central, 0);
    // The Unix mode sits in the upper 16 bits: 0100644 is 0x81A4, written as 0x81A40000.
    le32(central, e.mode << 16);
    le32(central, offset);
    central += e.nom;
  }
  // Read before the central records are appended, while the archive's size is still their start.
  // With no entries it is 0 and the result is just the 22-byte end record.
  auto debut_central = static_cast<std::uint32_t>(archive.size());
  archive += central;
  le32(archive, 0x06054b50);
  le16(archive, 0);
  le16(archive, 0);
  le16(archive, static_cast<std::uint16_t>(entrees.size()));
  le16(archive, static_cast<std::uint16_t>(entrees.size()));
  le32(archive, static_cast<std::uint32_t>(central.size()));
  le32(archive, debut_central);
  le16(archive, 0);
  return archive;
}

// Replaces an existing file but does not create missing directories. A failed open leaves the
// stream in error, so the check after the write catches it too.
void ecrire(const std::filesystem::path& fichier, const std::string& octets) {
  std::ofstream f(fichier, std::ios::binary | std::ios::trunc);
  f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  if (!f) throw std::runtime_error("écriture de " + fichier.string());
}

}  // namespace vxg::essai

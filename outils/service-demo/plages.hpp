#pragma once
// Byte ranges of a served file, as a download that continues asks them: one range per request,
// guarded by If-Range. Several ranges, or a Range that does not parse, get the whole file, as
// HTTP allows.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vxg::demo {

enum class SortePlage { entier, partiel, insatisfiable };

struct Plage {
  SortePlage sorte = SortePlage::entier;
  std::uint64_t debut = 0;
  std::uint64_t fin = 0;  // last byte, included
};

// The file's validators: a strong ETag from its size and modification time, and that time as an
// HTTP date.
struct Validateurs {
  std::string etag;
  std::string date;
};
Validateurs validateurs(std::uint64_t taille, std::filesystem::file_time_type modifie);

// What answers a GET with these Range and If-Range values ("" when absent) for a file of `taille`
// bytes. An If-Range that matches neither validator (exactly; a weak ETag never does) gets the
// whole file.
Plage plage_demandee(std::string_view range, std::string_view si_plage, const Validateurs& v, std::uint64_t taille);

}  // namespace vxg::demo

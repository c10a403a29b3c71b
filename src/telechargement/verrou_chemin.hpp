#pragma once
// Keeps apart the installations that would share one temporary file (a game and its pack, or the
// same game twice): the second waits until the first is done with the path.
#include <filesystem>
#include <string>

namespace vxg::telechargement {

class VerrouChemin {
public:
  explicit VerrouChemin(const std::filesystem::path& chemin);
  ~VerrouChemin();
  VerrouChemin(const VerrouChemin&) = delete;
  VerrouChemin& operator=(const VerrouChemin&) = delete;

  struct Entree;  // one per path in use

private:
  std::string cle_;
  Entree* entree_;
};

}  // namespace vxg::telechargement

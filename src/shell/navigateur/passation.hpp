#pragma once
// A second start of the program while one serves its page: the running one hands out a new entry
// (a fresh one-time secret) instead of the new one failing on the relay's port. The running
// program leaves its port and a handover token in <data>/navigateur.json, readable by the user
// only; the second start shows the token and gets the address to open. The port stays in the file
// once the program ended (the token goes): the next start takes the same port when it is free, so
// that the page keeps its origin and, with it, what the browser stored for it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace vxg::shell {

inline constexpr const char* nom_fichier_passation = "navigateur.json";

struct Passation {
  std::uint16_t port = 0;
  std::string jeton;  // empty once the program that wrote it ended
};

std::expected<void, std::string> ecrire_passation(const std::filesystem::path& dossier_donnees, const Passation& p);
// Nothing when there is no such file or it is not one of ours.
std::optional<Passation> lire_passation(const std::filesystem::path& dossier_donnees);
// Takes the token out of the file, keeping the port, if it is still this program's (a later one may
// have written its own).
void oublier_jeton(const std::filesystem::path& dossier_donnees, const Passation& p);

// Asks the running program for a new entry; nothing without a token, or when none answers (a file
// left by a program that ended without taking its token out).
std::optional<std::string> demander_entree(const Passation& p);

}  // namespace vxg::shell

#pragma once
// The OS seam: folders, opening an address or a folder, starting a process. Per-OS code lives in
// *_posix.cpp and *_windows.cpp files, the build choosing one of each pair.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vxg {

// A program that `demarrer` started: followed without being waited for, so that it still outlives
// this process and is never left as a zombie. Usable from any thread.
class Processus {
public:
  virtual ~Processus() = default;
  // The system's number for it (pid, process id).
  virtual std::uint64_t identifiant() const = 0;
  // Whether it still runs; answers at once, without waiting.
  virtual bool en_cours() const = 0;
};

class Plateforme {
public:
  virtual ~Plateforme() = default;

  // The user's local (non-roaming) application-data folder, before the application identifier.
  virtual std::expected<std::filesystem::path, std::string> dossier_applications_locales() const = 0;
  // The user's profile folder; "." when unknown.
  virtual std::filesystem::path dossier_profil() const = 0;
  // Opens a web address with the default handler.
  virtual std::expected<void, std::string> ouvrir_adresse(const std::string& adresse) = 0;
  // Shows a folder in the file explorer.
  virtual std::expected<void, std::string> ouvrir_dossier(const std::filesystem::path& dossier) = 0;
  // Starts a program without arguments in the given working folder, inheriting the environment (and,
  // on POSIX systems, the standard streams) and no other descriptor or handle; not waited for, never
  // left as a zombie, outliving this process. The started program, to tell later whether it runs.
  virtual std::expected<std::unique_ptr<Processus>, std::string> demarrer(const std::filesystem::path& programme,
                                                    const std::filesystem::path& dossier) = 0;
};

// Descriptor limit of the programs the launcher starts, whatever its own is.
inline constexpr unsigned long limite_descripteurs_enfants = 1024;

// Raises this process's soft limit on open descriptors to the hard one, so that many tools and
// games at once never exhaust it; the limit now in force, or nothing when unknown.
std::optional<std::uint64_t> relever_limite_descripteurs();
// The soft limit in force, or nothing when unknown.
std::optional<std::uint64_t> limite_descripteurs();

// This process's number for the system (pid, process id).
std::uint64_t identifiant_processus_courant();

// The real operating system.
std::unique_ptr<Plateforme> plateforme_systeme();

// The real operating system, except that what would be opened for the user is written on
// standard error as "ouvrir <adresse ou dossier>" (command runner and console).
std::unique_ptr<Plateforme> plateforme_sans_fenetre();

}  // namespace vxg

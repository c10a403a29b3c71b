#pragma once
// The stand-in game: a game's loopback endpoint that answers every route of its catalogue record,
// tells what it received, and for kestrad also serves its state and takes the streamer's handle.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vxg::jeu_demo {

struct Reglages {
  std::string court;
  std::uint16_t port = 0;  // 0: the catalogue's port of the court
  std::string nom;
  std::optional<std::string> etat;  // kestrad: fixes the state ("menu", "solo", "lobby", "partie", "fin")
  std::chrono::seconds periode{8};  // kestrad: time spent in each state when it is not fixed
};

inline const std::vector<std::string> etats_kestrad{"menu", "solo", "lobby", "partie", "fin"};

// jeu.json: {"court": ..., "port": ..., "nom": ...}; port and nom optional.
std::expected<Reglages, std::string> lire_jeu_json(const std::filesystem::path& fichier);

// Flags over what jeu.json gave: --court C, --port N, --etat E, --periode S.
std::expected<Reglages, std::string> appliquer_options(Reglages base, const std::vector<std::string>& arguments);

// Court known, port filled from the catalogue when 0, name from the catalogue when empty.
std::expected<Reglages, std::string> completer(Reglages r);

// kestrad's state at `depuis_debut` of the run, with the streamer's handle (may be empty).
std::string etat_kestrad(const std::string& nom_etat, const std::string& pseudo);
std::string etat_du_moment(const Reglages& r, std::chrono::steady_clock::duration depuis_debut);

// The listening socket's options. The library's own, except on Windows where it asks for
// SO_REUSEADDR, which there lets another program take a port in use (and, under Wine, share it):
// the port is this program's alone.
void options_ecoute(std::intptr_t socket_ecoute);

// The HTTP library listens with a backlog of 5, which drops connections (and costs the caller a
// one-second retransmission) as soon as a burst of calls arrives; listening again enlarges it.
// The socket is the library's own (a descriptor, or a Windows SOCKET); -1 when there is none.
inline constexpr int file_attente_jeu = 1024;
void elargir_file_attente(std::intptr_t socket_ecoute);

// Serves until the process ends; each call is written as one line through `journal`.
// An error when it cannot listen.
std::expected<void, std::string> servir(const Reglages& r, const std::function<void(const std::string&)>& journal);

}  // namespace vxg::jeu_demo

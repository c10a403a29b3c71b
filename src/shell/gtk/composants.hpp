#pragma once
// The shell's own components the page may use: window control, opener, updater, process.
#include <cstdint>
#include <expected>
#include <string>

#include "shell/commun/messages.hpp"
#include "shell/gtk/etat_coquille.hpp"
#include "shell/gtk/reponse.hpp"

namespace vxg::shell {

// Minimise, toggle maximise, close, start a move drag (only while the primary button is held).
std::expected<void, std::string> commander_fenetre(Coquille& c, Demande demande);

std::expected<void, std::string> ouvrir_url(Coquille& c, const std::string& url);
// Shows a folder, or the folder holding a file, in the file manager.
std::expected<void, std::string> reveler_dossier(Coquille& c, const std::string& chemin);

// Reads the manifest on the pool; answers {version, notes, date} or null.
void verifier_mise_a_jour(Coquille& c, PtrReponse reponse);
// Downloads, verifies and installs the update last offered; progress goes to the call `id`.
void installer_mise_a_jour(Coquille& c, std::int64_t id, PtrReponse reponse);

// Closes the window; the process then starts itself again with the same arguments.
std::expected<void, std::string> redemarrer(Coquille& c);

}  // namespace vxg::shell

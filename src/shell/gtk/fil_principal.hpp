#pragma once
#include <functional>

namespace vxg::shell {

// Records the calling thread as the one that runs the GTK main loop. Called once, first thing.
void marquer_fil_principal();

// Runs `tache` on the main thread: at once when called from it, else from the main loop (never on
// the calling thread, even before the loop runs). The only way other threads reach the window.
void sur_fil_principal(std::function<void()> tache);

}  // namespace vxg::shell

#pragma once
// The window mode of the program.

namespace vxg::shell {

// Starts the program with its window and returns the process's exit status once the window is
// closed. `automatisation`: lets WebKitWebDriver drive the window.
int lancer_fenetre(int argc, char** argv, bool automatisation);

}  // namespace vxg::shell

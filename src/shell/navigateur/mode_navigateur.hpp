#pragma once
// `vexora-games navigateur [--sans-ouvrir]`: the whole product in an app window of the system's
// browser, served on the loopback interface (the Windows program's window, and a Linux machine
// without a display reached through `ssh -L`).
#include <string>
#include <vector>

namespace vxg::shell {

struct OptionsNavigateur {
  // Prints the entry address (with its one-time secret) instead of opening a browser.
  bool sans_ouvrir = false;
};

// Runs until the last page has been gone a few seconds (5 minutes when none ever came). A second
// start while one runs opens a new page of the running program and ends at once. `arguments` are
// the program's own (its name first), for the restart after an update.
int lancer_navigateur(const std::vector<std::string>& arguments, const OptionsNavigateur& options);

}  // namespace vxg::shell

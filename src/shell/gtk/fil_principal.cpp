/*
 * Runs tasks on the thread recorded by marquer_fil_principal, directly or through GLib's main
 * loop. Recording must come first: until then no thread matches and every task is queued.
 */
#include "shell/gtk/fil_principal.hpp"

#include <atomic>
#include <glib.h>
#include <thread>

namespace vxg::shell {
namespace {

std::atomic<std::thread::id> fil_principal;

}  // namespace

void marquer_fil_principal() { fil_principal = std::this_thread::get_id(); }

void sur_fil_principal(std::function<void()> tache) {
  if (std::this_thread::get_id() == fil_principal.load()) {
    tache();
    return;
  }
  // The heap copy outlives this call; GLib's destroy callback frees it.
  auto* tas = new std::function<void()>(std::move(tache));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer d) -> gboolean {
        (*static_cast<std::function<void()>*>(d))();
        return G_SOURCE_REMOVE;
      },
      tas, [](gpointer d) { delete static_cast<std::function<void()>*>(d); });
}

}  // namespace vxg::shell

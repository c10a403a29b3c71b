#!/usr/bin/env bash
# Real-window suite: the program itself under Xvfb, driven through WebKitWebDriver from Node,
# against the stand-in service. Screenshots go to BUILD_DIR/captures/fenetre/.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: fenetre.sh BUILD_DIR}" && pwd)

if [[ ! -x "$build/vexora-games" ]] || ! grep -q "VXG_AVEC_FENETRE" "$build/CMakeFiles/vexora-games.dir/flags.make" 2>/dev/null; then
  echo "fenetre: $build/vexora-games has no window (VXG_SHELL off): suite skipped"
  exit 0
fi
if [[ ! -d "$racine/tests/fenetre/node_modules" ]]; then
  echo "fenetre: tests/fenetre/node_modules missing: run scripts/installer-dependances.sh" >&2
  exit 1
fi

. "$racine/scripts/tests/outils/suites-fenetre.sh"
isoler_reseau "$0" "$@"

captures="$build/captures/fenetre"
rm -rf "$captures"
mkdir -p "$captures"
tmp=$(mktemp -d)
pids=()
finir() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap finir EXIT

demarrer_ecran fenetre "$tmp"

# A session bus of its own: a window started plainly registers there as the session's only one.
if command -v dbus-daemon >/dev/null; then
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  pids+=("$(sed -n 2p <<<"$bus")")
  export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$bus")"
else
  unset DBUS_SESSION_BUS_ADDRESS
  echo "fenetre: no dbus-daemon: the one-window test is skipped"
fi

# The stand-in service is started by the suite itself (it needs it with different settings).
service=${VXG_SERVICE_DEMO:-$build/outils/service-demo/service-demo}
if [[ -x "$service" ]]; then
  export VXG_SERVICE_DEMO="$service" VXG_DEPLOIEMENT_LOCAL="$racine/build/deploiement-local"
else
  unset VXG_SERVICE_DEMO
  echo "fenetre: no service-demo in $build: the window runs without its service"
fi

# WebKit's own sandbox cannot start as root in a container; the test window runs without it.
if [[ $(id -u) -eq 0 ]]; then export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1; fi
# A driven window keeps the engine's accelerated compositing (its WebDriver screenshot needs it), but
# paints on the CPU as the program's own window does: Skia's GPU painting thread, on the machine's
# software GL, brought the web process down now and then (a segfault in swrast_dri.so).
export WEBKIT_SKIA_ENABLE_CPU_RENDERING=1
# WebKit's libraries run through the program's sanitized inline code; see ubsan.supp.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}:suppressions=$racine/tests/fenetre/ubsan.supp"
export VXG_BIN="$build/vexora-games" VXG_CAPTURES="$captures" VXG_GENERE="$build/genere" VXG_TMP="$tmp"
cd "$racine/tests/fenetre"
# VXG_FENETRE_FICHIERS="a.test.mjs b.test.mjs" runs only those files.
# shellcheck disable=SC2086
lancer_suite fenetre "$captures/fenetre.tap" 180000 ${VXG_FENETRE_FICHIERS:-*.test.mjs}

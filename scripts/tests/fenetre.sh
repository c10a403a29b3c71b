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

# The relay's port and the service's port are fixed by the product: as root, the suite gets a
# loopback of its own so that nothing else on the machine can hold them.
if [[ -z "${VXG_FENETRE_ISOLEE:-}" && $(id -u) -eq 0 ]] && command -v ip >/dev/null &&
   unshare --net true 2>/dev/null; then
  exec env VXG_FENETRE_ISOLEE=1 unshare --net bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi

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

# A display of its own: Xvfb picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$tmp/display" ]] && break; sleep 0.1; done
[[ -s "$tmp/display" ]] || { echo "fenetre: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"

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
# The first failure is repeated last, so that a log cut to its tail still tells where it began.
tap="$captures/fenetre.tap"
if ! node --test --test-concurrency=1 --test-reporter=spec --test-reporter-destination=stdout \
    --test-reporter=tap --test-reporter-destination="$tap" --test-timeout=180000 ${VXG_FENETRE_FICHIERS:-*.test.mjs}; then
  echo "fenetre: first failure (full report in $tap, program logs in $captures):"
  awk '!p && /^ *not ok /{p=1} p{print; if (++n >= 40) exit}' "$tap"
  # Crashes of the program or of its web process, which the checks only see as a missing element.
  grep -H -m5 -E "AddressSanitizer|runtime error|processus web arrêté|Segmentation|Abort" "$captures"/*.log || true
  exit 1
fi

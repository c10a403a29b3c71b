#!/usr/bin/env bash
# Start-up benchmark under Xvfb: first paint and idle memory of the program against a bare
# WebKitGTK window, five runs each, medians and ratio. Usage: demarrage.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: demarrage.sh BUILD_DIR}" && pwd)
if [[ -z "${VXG_BANC_ISOLE:-}" ]]; then
  # Benchmarks are built on request only.
  cmake --build "$build" --target vexora-games fenetre-vide mesurer-demarrage -j2 >/dev/null
fi
# The relay's port is fixed: as root, a loopback of our own.
if [[ -z "${VXG_BANC_ISOLE:-}" && $(id -u) -eq 0 ]] && command -v ip >/dev/null &&
   unshare --net true 2>/dev/null; then
  exec env VXG_BANC_ISOLE=1 unshare --net bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi
tmp=$(mktemp -d)
racine=$(cd "$(dirname "$0")/../.." && pwd)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [[ -s "$tmp/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")" HOME="$tmp" XDG_DATA_HOME="$tmp/donnees"
# WebKit's own sandbox cannot start as root in a container; both windows run without it.
if [[ $(id -u) -eq 0 ]]; then export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS="print_stacktrace=1:suppressions=$racine/tests/fenetre/ubsan.supp"
if grep -q "fsanitize" "$build/CMakeFiles/vexora-games.dir/flags.make" 2>/dev/null; then
  echo "(build with sanitizers: the program's own code runs instrumented, WebKit's does not)"
fi
"$build/bench/demarrage/mesurer-demarrage" "$build/vexora-games" "$build/bench/demarrage/fenetre-vide"

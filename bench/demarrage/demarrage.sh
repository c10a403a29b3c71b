#!/usr/bin/env bash
# Start-up benchmark under Xvfb: first paint (and the CPU spent to reach it), idle memory and idle CPU
# of the program on each screen (signed out; signed in against the stand-in service: the library and
# kestrad's four tabs) against a bare WebKitGTK window, five rounds, medians and ratios; a screen
# reached through clicks is also set against the bare window reached through as many clicks.
# Usage: demarrage.sh BUILD_DIR
# VXG_BANC_ECRANS=biblio,jeu/liens picks screens, VXG_BANC_ESSAIS=N the number of rounds,
# VXG_BANC_PLANCHER_CPU=1 adds the bare window drawn without compositor, VXG_BANC_DETAIL=1 prints
# each process's memory, VXG_BANC_AFFICHAGE_SEUL=1 times the first paint alone (a round then takes
# seconds), VXG_BANC_COMPARER=PROGRAMME measures another build of the program in the same rounds,
# VXG_BANC_CLIC_AU_REPOS=1 clicks once the screen before has settled (the waits left out of the times).
set -euo pipefail
build=$(cd "${1:?usage: demarrage.sh BUILD_DIR}" && pwd)
if [[ -z "${VXG_BANC_ISOLE:-}" ]]; then
  # Benchmarks are built on request only.
  cmake --build "$build" --target vexora-games service-demo fenetre-vide mesurer-demarrage -j2 >/dev/null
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

# A home where a session is open: the sign-in goes through the console as the window would, the
# stand-in's "Autoriser" being this POST for its Premium account (it owns every game).
service=$build/outils/service-demo/service-demo
connectee=()
if [[ -x "$service" ]]; then
  "$service" --donnees "$tmp/service" --silencieux --premium &
  service_pid=$!
  trap 'kill $xvfb $service_pid 2>/dev/null || true; rm -rf "$tmp"' EXIT
  for _ in $(seq 100); do curl -so /dev/null https://127.0.0.1:8443/ -k && break; sleep 0.1; done
  mkdir -p "$tmp/connecte"
  coproc CONSOLE { HOME="$tmp/connecte" XDG_DATA_HOME="$tmp/connecte/donnees" "$build/vexora-games" console 2>"$tmp/console.err"; }
  echo '{"commande":"connexion_demarrer","arguments":{}}' >&"${CONSOLE[1]}"
  read -r _ <&"${CONSOLE[0]}"
  page=$(grep -o 'https://127.0.0.1:8443/connexion/[0-9a-f]*' "$tmp/console.err" | head -n1)
  curl -sSf --cacert "$racine/build/deploiement-local/ca.pem" -d decision=autoriser -d compte=2 "$page" >/dev/null
  echo '{"commande":"connexion_attendre","arguments":{}}' >&"${CONSOLE[1]}"
  read -r reponse <&"${CONSOLE[0]}"
  [[ $reponse == '{"resultat":"ok"}' ]] || { echo "connexion au service : $reponse" >&2; exit 1; }
  eval "exec ${CONSOLE[1]}>&-"
  wait "$CONSOLE_PID" 2>/dev/null || true
  connectee=("$tmp/connecte")
else
  echo "(pas de service-demo dans $build : seul l'écran de connexion est mesuré)"
fi
echo "charge de la machine au départ : $(cut -d' ' -f1-3 /proc/loadavg)"
mkdir -p "$tmp/deconnecte"
"$build/bench/demarrage/mesurer-demarrage" "$build/vexora-games" "$build/bench/demarrage/fenetre-vide" \
  "$tmp/deconnecte" "${connectee[@]}"
echo "charge de la machine à la fin : $(cut -d' ' -f1-3 /proc/loadavg)"

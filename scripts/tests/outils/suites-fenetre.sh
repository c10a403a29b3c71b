# Sourced by the suites that drive the program's page (fenetre.sh, navigateur.sh,
# windows-navigateur.sh): what they share. This folder is not a suite: scripts/tester.sh runs the
# scripts of scripts/tests/ alone.

# The relay's port and the service's port are fixed by the product: as root, a suite gets a
# loopback of its own so that nothing else on the machine can hold them. Runs the calling script
# again there; call it as `isoler_reseau "$0" "$@"`.
isoler_reseau() {
  if [[ -z "${VXG_SUITE_ISOLEE:-}" && $(id -u) -eq 0 ]] && command -v ip >/dev/null && unshare --net true 2>/dev/null; then
    exec env VXG_SUITE_ISOLEE=1 unshare --net bash -c 'ip link set lo up && exec bash "$0" "$@"' "$@"
  fi
}

# A display of the suite's own ($1 the suite's name, $2 its temporary folder): Xvfb picks a free
# number and tells it; its pid joins the caller's `pids`. With $3 = facultatif, a machine without
# Xvfb runs the browser headless instead.
demarrer_ecran() {
  local nom=$1 dossier=$2 facultatif=${3:-}
  if ! command -v Xvfb >/dev/null; then
    if [[ $facultatif != facultatif ]]; then echo "$nom: no Xvfb" >&2; exit 1; fi
    unset DISPLAY
    echo "$nom: no Xvfb: Chromium runs headless"
    return 0
  fi
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dossier/display" 2>"$dossier/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$dossier/display" ]] && break; sleep 0.1; done
  [[ -s "$dossier/display" ]] || { echo "$nom: Xvfb did not start" >&2; cat "$dossier/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$dossier/display")"
}

# Runs test files with node's runner ($1 the suite's name, $2 the tap report, $3 each test's time
# limit in ms, then the files), in the current folder. On a failure the first one is repeated last,
# so that a log cut to its tail still tells where it began, with the crashes the program's logs
# show (which the checks only see as a missing element). node's status.
lancer_suite() {
  local nom=$1 tap=$2 delai=$3
  shift 3
  if node --test --test-concurrency=1 --test-reporter=spec --test-reporter-destination=stdout \
      --test-reporter=tap --test-reporter-destination="$tap" --test-timeout="$delai" "$@"; then
    return 0
  fi
  echo "$nom: first failure (full report in $tap, program logs in $(dirname "$tap")):"
  [[ -f $tap ]] && awk '!p && /^ *not ok /{p=1} p{print; if (++n >= 40) exit}' "$tap"
  grep -H -m5 -E "AddressSanitizer|runtime error|processus web arrêté|Segmentation|Abort" "$(dirname "$tap")"/*.log || true
  return 1
}

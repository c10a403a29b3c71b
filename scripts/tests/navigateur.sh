#!/usr/bin/env bash
# Browser suite: the window suites that apply to a page served by `vexora-games navigateur
# --sans-ouvrir`, driven in Debian's Chromium through chromedriver (tests/fenetre, VXG_MODE=navigateur),
# against the stand-in service. Screenshots go to BUILD_DIR/captures/navigateur/.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: navigateur.sh BUILD_DIR}" && pwd)

if [[ ! -x "$build/vexora-games" ]] || ! grep -q "VXG_AVEC_PAGE" "$build/CMakeFiles/vexora-games.dir/flags.make" 2>/dev/null; then
  echo "navigateur: $build/vexora-games serves no page (VXG_PAGE off): suite skipped"
  exit 0
fi
if [[ ! -d "$racine/tests/fenetre/node_modules" ]]; then
  echo "navigateur: tests/fenetre/node_modules missing: run scripts/installer-dependances.sh" >&2
  exit 1
fi
for outil in chromium chromedriver; do
  if ! command -v "$outil" >/dev/null; then
    echo "navigateur: no $outil in PATH (scripts/paquets/navigateur.txt): run scripts/installer-dependances.sh" >&2
    exit 1
  fi
done

. "$racine/scripts/tests/outils/suites-fenetre.sh"
isoler_reseau "$0" "$@"

captures="$build/captures/navigateur"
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

# Chromium as a user's app window, on a display of its own (Xvfb picks a free number and tells it);
# headless when the machine has no Xvfb.
demarrer_ecran navigateur "$tmp" facultatif
# The page needs no session bus; the machine's own stays out of the suite.
unset DBUS_SESSION_BUS_ADDRESS

# The stand-in service is started by the suite itself (it needs it with different settings).
service=${VXG_SERVICE_DEMO:-$build/outils/service-demo/service-demo}
if [[ -x "$service" ]]; then
  export VXG_SERVICE_DEMO="$service" VXG_DEPLOIEMENT_LOCAL="$racine/build/deploiement-local"
else
  unset VXG_SERVICE_DEMO
  echo "navigateur: no service-demo in $build: the page runs without its service"
fi

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}:suppressions=$racine/tests/fenetre/ubsan.supp"
export VXG_MODE=navigateur VXG_BIN="$build/vexora-games" VXG_CAPTURES="$captures" VXG_GENERE="$build/genere" VXG_TMP="$tmp"
cd "$racine/tests/fenetre"
# Every window suite, as fenetre.sh runs them: those that look at the GTK window itself (its X
# geometry, its scheme, its session bus) skip themselves in this mode and say why.
# VXG_NAVIGATEUR_FICHIERS="a.test.mjs b.test.mjs" runs only those files.
fichiers=${VXG_NAVIGATEUR_FICHIERS:-*.test.mjs}
# shellcheck disable=SC2086
lancer_suite navigateur "$captures/navigateur.tap" 180000 $fichiers

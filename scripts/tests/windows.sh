#!/usr/bin/env bash
# The Windows build's suites under Wine (build/windows, made by `make windows`): every CTest entry
# runs through scripts/windows/wine.sh. The installation suite downloads from the stand-in service
# running natively, built by the Linux build given as argument; its origin reaches the tests in
# VXG_SERVICE_DEMO.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: windows.sh BUILD_DIR}" && pwd)
windows=${VXG_BUILD_WINDOWS:-$racine/build/windows}
[[ -f "$windows/CTestTestfile.cmake" ]] || { echo "windows: no Windows build in $windows (make windows)" >&2; exit 1; }
service="$build/outils/service-demo/service-demo"
[[ -x $service ]] || { echo "windows: $service missing" >&2; exit 1; }

. "$racine/scripts/windows/environnement-wine.sh"
preparer_wine
debut=$SECONDS

travail=$(mktemp -d)
pids=()
finir() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$travail"
}
trap finir EXIT

# One Wine server for the whole run rather than one per test program.
demarrer_serveur_wine
# The stand-in service on a free port, serving the archives the Linux build made.
"$service" --port 0 --donnees "$travail/service" --archives "$racine/build/service-demo/archives" --silencieux \
  2>"$travail/service.log" &
pids+=($!)
origine=""
for _ in $(seq 100); do
  origine=$(sed -n 's/^service-demo : \(https:[^ ]*\) .*/\1/p' "$travail/service.log")
  [[ -n $origine ]] && break
  sleep 0.1
done
[[ -n $origine ]] || { echo "windows: service-demo did not start:" >&2; cat "$travail/service.log" >&2; exit 1; }
export VXG_SERVICE_DEMO=$origine

# The longest program takes seconds under Wine: one that hangs must not hold the run for long.
(cd "$windows" && ctest --output-on-failure --timeout 120 -j2)
echo "windows: suites under Wine in $((SECONDS - debut)) s"

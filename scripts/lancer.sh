#!/usr/bin/env bash
# The launcher against the local stand-ins: starts the stand-in service (when built) and then the
# program; the service stops when the launcher closes.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: lancer.sh BUILD_DIR}" && pwd); shift
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
if [[ -x "$build/outils/service-demo/service-demo" ]]; then
  "$build/outils/service-demo/service-demo" --donnees "$racine/build/service-demo" &
  pids+=($!)
fi
"$build/vexora-games" "$@"

#!/usr/bin/env bash
# The launcher against the local stand-ins: starts the stand-in service (when built) and then the
# program; the service stops when the launcher closes.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: lancer.sh BUILD_DIR}" && pwd); shift
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
service="$build/outils/service-demo/service-demo"
if [[ -x "$service" ]]; then
  "$service" --donnees "$racine/build/service-demo" --port 8443 &
  pids+=($!)
  # The window asks the service for games.json as soon as it opens: wait until it listens.
  for _ in $(seq 50); do
    if ! kill -0 "${pids[-1]}" 2>/dev/null; then
      echo "service-demo n'a pas démarré (port 8443 occupé ?) ; le lanceur démarre sans lui" >&2
      break
    fi
    if (exec 3<>/dev/tcp/127.0.0.1/8443) 2>/dev/null; then break; fi
    sleep 0.1
  done
fi
# WebKit's own sandbox cannot start as root (containers, CI machines); a user session keeps it.
if [[ $(id -u) -eq 0 ]]; then export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1; fi
"$build/vexora-games" "$@"

#!/usr/bin/env bash
# Front-end suite: type check, unit tests (Vitest), the production bundle (front/dist, which the
# desktop shell embeds) and the preview bundle, then the browser tests against the preview in headless
# Chromium, and the check that the shell's bundle holds no simulator.
# Usage: front.sh BUILD_DIR   (a configured and built CMake folder; captures go to BUILD_DIR/captures/front)
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: front.sh BUILD_DIR}" && pwd)
cd "$racine/front"

if [[ ! -f src/genere/catalogue.json || ! -f src/genere/configuration.json ]]; then
  echo "front: src/genere/ is missing; configure the CMake build first (it writes catalogue.json and configuration.json)" >&2
  exit 1
fi
if [[ ! -f src/genere/erreurs.json ]]; then
  echo "front: src/genere/erreurs.json is missing; build first (target table-erreurs-front writes the error table)" >&2
  exit 1
fi

# Same marker as the dependency installer: reinstall only when the lock file changed.
if ! cmp -s package-lock.json node_modules/.vxg-lock 2>/dev/null; then
  npm ci --no-audit --no-fund
  cp package-lock.json node_modules/.vxg-lock
fi

echo "-- type check"
npx tsc --noEmit -p tsconfig.json

echo "-- unit tests"
VXG_BIN="$build/vexora-games" npx vitest run

echo "-- production bundle (what the shell embeds) and the preview bundle (with the simulator)"
npm run build
npm run build:apercu

echo "-- browser tests"
VXG_CAPTURES="$build/captures/front" npx vitest run --config vitest.e2e.config.ts
echo "front: captures in $build/captures/front"

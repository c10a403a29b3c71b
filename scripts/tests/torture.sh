#!/usr/bin/env bash
# Crash consistency, short run: SIGKILL at random moments of installations, updates, packs and
# uninstalls against the stand-in service, checking the folders, installes.json and session.json
# after each kill, then a full disk. The full run (120 kills): scripts/torture/torture.py BUILD_DIR.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: torture.sh BUILD_DIR}" && pwd)
exec python3 "$racine/scripts/torture/torture.py" "$build" --tueries "${TUERIES:-15}"

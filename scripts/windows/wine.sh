#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (CTest's emulator for the Windows
# build).
set -euo pipefail
. "$(dirname "$0")/environnement-wine.sh"
preparer_wine
exec wine "$@"

#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine. Idempotent: a
# second run installs nothing and finishes in a moment.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi

mapfile -t paquets < <(cat "$racine"/scripts/paquets/*.txt | sed 's/#.*//' | awk 'NF' | sort -u)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
# Node.js: the machine's own when it has one (Debian's npm conflicts with a Node.js that ships npm).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  manquants+=(nodejs npm)
fi
if ((${#manquants[@]})); then
  echo "Installing: ${manquants[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${manquants[@]}"
fi

# npm projects (front end, real-window suite); skipped when node_modules matches the lock file.
for projet in front tests/fenetre; do
  dossier="$racine/$projet"
  [[ -f "$dossier/package-lock.json" ]] || continue
  if ! cmp -s "$dossier/package-lock.json" "$dossier/node_modules/.vxg-lock" 2>/dev/null; then
    (cd "$dossier" && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.vxg-lock)
  fi
done

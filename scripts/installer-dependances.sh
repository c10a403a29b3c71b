#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine. Idempotent: a
# second run installs nothing and finishes in a moment.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi

# Debian's source packages (the Windows libraries are built from them): a deb-src entry beside each
# Debian deb entry, unless the machine already has an equivalent one (apt warns on duplicates).
entree_sources=/etc/apt/sources.list.d/vexora-sources.sources
cibles=$(apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT) $(SOURCESENTRY)' | sort -u)
manquantes=$(comm -23 \
  <(awk '$1 == "deb" && $5 ~ "^/etc/apt/sources.list(.d/debian.sources)?:" {print $2, $3, $4}' <<<"$cibles" | sort -u) \
  <(awk '$1 == "deb-src" {print $2, $3, $4}' <<<"$cibles" | sort -u))
if [[ -n $manquantes ]]; then
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    # The same stanzas, deb-src instead of deb.
    texte=$(awk -v RS= '/(^|\n)Types:[^\n]*[ \t]deb([ \t\n]|$)/ {
              n = split($0, l, "\n")
              for (i = 1; i <= n; i++) {
                if (l[i] ~ /^#/) continue
                if (l[i] ~ /^Types:/) l[i] = "Types: deb-src"
                print l[i]
              }
              print ""
            }' /etc/apt/sources.list.d/debian.sources)
  else
    # One-line entries: "deb [options] URI suite components…".
    texte=$(awk '$1 == "deb" {
              ligne = $0; sub(/^deb[ \t]+/, "", ligne); options = ""; signe = ""
              if (ligne ~ /^\[/) { i = index(ligne, "]"); options = substr(ligne, 2, i - 2); ligne = substr(ligne, i + 1) }
              if (match(options, /signed-by=[^ \t]+/)) signe = substr(options, RSTART + 10, RLENGTH - 10)
              n = split(ligne, f, /[ \t]+/); j = (f[1] == "" ? 2 : 1)
              comps = ""; for (i = j + 2; i <= n; i++) comps = comps (comps == "" ? "" : " ") f[i]
              print "Types: deb-src"; print "URIs: " f[j]; print "Suites: " f[j + 1]; print "Components: " comps
              if (signe != "") print "Signed-By: " signe
              print ""
            }' /etc/apt/sources.list)
  fi
  echo "Adding Debian's source packages: $entree_sources"
  printf '%s\n' "$texte" | $sudo tee "$entree_sources" >/dev/null
  $sudo apt-get update -q
fi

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

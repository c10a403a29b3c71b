#!/usr/bin/env bash
# Makes the Windows installer of the Windows build given (build/windows by default) with NSIS:
# BUILD_DIR/VexoraGames-<version>-setup.exe, holding BUILD_DIR/vexora-games.exe and its icon.
# Prints the installer's path.
#   bash scripts/windows/installeur.sh [BUILD_DIR] [--version X.Y.Z] [--programme EXE] [--sortie SETUP]
# --version and --programme make another installer from the same script (the suites' upgrade,
# the self-updater's newer version); the version is otherwise the build's.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$racine/build/windows}" && pwd)
shift || true
version="" programme="$build/vexora-games.exe" sortie=""
while (($#)); do
  case $1 in
    --version) version=$2; shift 2 ;;
    --programme) programme=$2; shift 2 ;;
    --sortie) sortie=$2; shift 2 ;;
    *) echo "installeur.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

erreur() {
  echo "installeur.sh: $*" >&2
  exit 1
}
command -v makensis >/dev/null || erreur "makensis is missing (Debian's nsis package: bash scripts/installer-dependances.sh)"
[[ -f $programme ]] || erreur "$programme is missing: build the Windows program first (make windows)"
if [[ -z $version ]]; then
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
fi
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || erreur "no x.y.z version (got '$version'; is $build a configured build?)"
sortie=${sortie:-$build/VexoraGames-$version-setup.exe}

travail=$build/installeur
mkdir -p "$travail"
# The icon of the shortcut, of the installed-programs list and of the installer itself, from the
# application's PNGs (256 px, scaled down for the smaller sizes Windows asks for).
icone=$travail/vexora-games.ico
source_icone=$racine/icons/128x128@2x.png
if [[ ! -s $icone || $source_icone -nt $icone ]]; then
  if command -v convert >/dev/null; then
    convert "$source_icone" -define icon:auto-resize=256,128,64,48,32,16 "ico:$icone.tmp"
  elif command -v icotool >/dev/null; then
    icotool -c -o "$icone.tmp" "$racine/icons/128x128.png" -r "$source_icone"
  else
    erreur "neither ImageMagick's convert nor icotool is installed"
  fi
  mv -f "$icone.tmp" "$icone"
fi
[[ -s $icone ]] || erreur "no icon made"

journal=$travail/makensis.log
if ! makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPROGRAMME="$programme" -DICONE="$icone" \
  -DSORTIE="$sortie.tmp" "$racine/paquet/windows/installeur.nsi" >"$journal" 2>&1; then
  cat "$journal" >&2
  erreur "makensis failed"
fi
mv -f "$sortie.tmp" "$sortie"
echo "$sortie"

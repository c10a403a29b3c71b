#!/usr/bin/env bash
# Cross-builds the core libraries, vexora-games.exe, jeu-demo.exe and the Windows test programs
# into the folder given (build/windows by default), the libraries coming from the cache that
# dependances.sh fills; then the installer, VexoraGames-<version>-setup.exe beside them.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$racine/build/windows}
travaux=${2:-2}

prefixe=$(bash "$racine/scripts/windows/dependances.sh")
# Another prefix (new library versions): the cached find results point at the old one.
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -qxF "VXG_WINDOWS_PREFIXE:UNINITIALIZED=$prefixe" "$build/CMakeCache.txt" \
   && ! grep -qxF "VXG_WINDOWS_PREFIXE:PATH=$prefixe" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# No build type: no optimisation and assertions on, as for the tests' Linux build, but no debug
# information, which makes the static .exe files ten times larger and their links slow (nothing
# is debugged under Wine here).
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$racine" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/windows-mingw.cmake" \
    -DVXG_WINDOWS_PREFIXE="$prefixe" -DCMAKE_BUILD_TYPE= -DVXG_SHELL=OFF >/dev/null
fi
cmake --build "$build" -j"$travaux"
bash "$racine/scripts/windows/installeur.sh" "$build" >/dev/null

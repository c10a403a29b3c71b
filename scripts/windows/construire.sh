#!/usr/bin/env bash
# Cross-builds the core libraries, vexora-games.exe, jeu-demo.exe and the Windows test programs
# into the folder given (build/windows by default), the libraries coming from the cache that
# dependances.sh fills.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$racine/build/windows}
travaux=${2:-2}

# The libraries are built with as many jobs as the rest (a fresh machine spends most of its first
# run there); the cache key does not depend on it.
prefixe=$(VXG_TRAVAUX=${VXG_TRAVAUX:-$travaux} bash "$racine/scripts/windows/dependances.sh")

# The page's asset table and the front end's error table are written by build tools that run here:
# a small host build of just those two.
hote="$build/hote"
if [[ ! -f "$hote/CMakeCache.txt" ]]; then
  cmake -S "$racine" -B "$hote" -DCMAKE_BUILD_TYPE=Release -DVXG_SHELL=OFF -DVXG_PAGE=OFF -DVXG_TESTS=OFF >/dev/null
fi
cmake --build "$hote" -j"$travaux" --target empaqueter-actifs ecrire-table-erreurs >/dev/null
# Another prefix (new library versions): the cached find results point at the old one.
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -qxF "VXG_WINDOWS_PREFIXE:UNINITIALIZED=$prefixe" "$build/CMakeCache.txt" \
   && ! grep -qxF "VXG_WINDOWS_PREFIXE:PATH=$prefixe" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# No build type: no optimisation and assertions on, as for the tests' Linux build, but no debug
# information, which makes the static .exe files ten times larger and their links slow (nothing
# is debugged under Wine here). Configured each time (quick when nothing changed), so that a
# build folder made before an option came gets it.
cmake -S "$racine" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/windows-mingw.cmake" \
  -DVXG_WINDOWS_PREFIXE="$prefixe" -DCMAKE_BUILD_TYPE= -DVXG_SHELL=OFF -DVXG_PAGE=ON \
  -DVXG_OUTILS_HOTE="$hote/construction" >/dev/null
cmake --build "$build" -j"$travaux"

#!/usr/bin/env bash
# The Debian package as `make paquet` makes it: from the release build (build/run, configured and
# built here when needed), lintian finds no error in it, it holds what a desktop expects, and its
# program runs from the unpacked tree. Nothing is installed on the machine.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
: "${1:?usage: paquet.sh BUILD_DIR}"  # the suites' build folder; the package comes from build/run
run=$racine/build/run
id=com.vexora.games

echec() {
  echo "paquet: $*" >&2
  exit 1
}

debut=$SECONDS
[[ -f $run/CMakeCache.txt ]] ||
  cmake -S "$racine" -B "$run" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXG_TESTS=OFF >/dev/null
cmake --build "$run" -j"$(nproc)" --target vexora-games >/dev/null
echo "release build: $((SECONDS - debut)) s"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
deb=$(bash "$racine/scripts/paquet.sh" "$run" "$tmp/sortie")
[[ -f $deb ]] || echec "no package at $deb"

# Errors fail the suite; warnings and notes are shown.
lintian --fail-on error --display-info "$deb" | tee "$tmp/lintian.txt" ||
  echec "lintian found errors in $(basename "$deb")"

champ() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$run/CMakeCache.txt")
[[ $(champ Package) == vexora-games && $(champ Version) == "$version" ]] ||
  echec "control: $(champ Package) $(champ Version), expected vexora-games $version"
for dependance in libc6 libwebkit2gtk-4.1-0 libgtk-3-0 libbrotli1 xdg-utils; do
  [[ $(champ Depends) =~ (^|[ ,])$dependance([ ,]|$) ]] || echec "Depends lacks $dependance: $(champ Depends)"
done
if dpkg-deb -c "$deb" | awk '$2 != "root/root"' | grep -q .; then
  echec "entries not owned by root: $(dpkg-deb -c "$deb" | awk '$2 != "root/root"')"
fi

dpkg-deb -x "$deb" "$tmp/racine"
r=$tmp/racine
attendus=(
  usr/bin/vexora-games
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/vexora-games.1.gz
  usr/share/doc/vexora-games/copyright
  usr/share/doc/vexora-games/changelog.gz
)
for f in "${attendus[@]}"; do [[ -f $r/$f ]] || echec "missing: /$f"; done
[[ $(stat -c %a "$r/usr/bin/vexora-games") == 755 ]] || echec "/usr/bin/vexora-games is not 0755"
for taille in 16 24 32 48 64 128 256; do
  icone=$r/usr/share/icons/hicolor/${taille}x${taille}/apps/$id.png
  [[ -f $icone ]] || echec "missing icon: $taille px"
  [[ $(identify -format '%wx%h' "$icone") == "${taille}x${taille}" ]] || echec "icon $taille px is $(identify -format '%wx%h' "$icone")"
done

# The desktop entry starts the packaged program with the packaged icon, and the AppStream data
# names that entry.
bureau=$r/usr/share/applications/$id.desktop
grep -qx 'Exec=vexora-games' "$bureau" || echec "the desktop entry does not start vexora-games"
grep -qx "Icon=$id" "$bureau" || echec "the desktop entry does not name the icon $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$r/usr/share/metainfo/$id.metainfo.xml" ||
  echec "the AppStream data does not name $id.desktop"
grep -q "<release version=\"$version\"" "$r/usr/share/metainfo/$id.metainfo.xml" ||
  echec "the AppStream data does not announce $version"

# Stripped, and the same program as the build's.
if readelf -S "$r/usr/bin/vexora-games" | grep -q '\.debug_info'; then echec "the program is not stripped"; fi
table=$("$r/usr/bin/vexora-games" table) || echec "the unpacked program's table failed"
[[ $table == "$("$run/vexora-games" table)" ]] || echec "the unpacked program's table differs from the build's"
grep -q installer_jeu <<<"$table" || echec "the command table lacks installer_jeu: $table"
echo "package $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB, in $((SECONDS - debut)) s"

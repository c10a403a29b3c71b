#!/usr/bin/env bash
# Packs the program of a build folder into a Debian package in the output folder:
#   bash scripts/paquet.sh BUILD_DIR OUTPUT_DIR
# The build must have the window (VXG_SHELL on). The program is stripped on the way; the version is
# the build's, and must be the latest entry of paquet/changelog. Prints the package's path.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: paquet.sh BUILD_DIR OUTPUT_DIR}" && pwd)
sortie=${2:?usage: paquet.sh BUILD_DIR OUTPUT_DIR}
umask 022

id=com.vexora.games
nom=vexora-games
source_paquet=$racine/paquet
programme=$build/vexora-games

erreur() {
  echo "paquet.sh: $*" >&2
  exit 1
}
[[ -x $programme ]] || erreur "$programme is missing: build the program first"
grep -q '^VXG_SHELL:BOOL=ON$' "$build/CMakeCache.txt" || erreur "$build is built without the window (VXG_SHELL=OFF)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || erreur "no project version in $build/CMakeCache.txt"
version_changelog=$(dpkg-parsechangelog -l "$source_paquet/changelog" -S Version)
[[ $version == "$version_changelog" ]] ||
  erreur "the program is $version but paquet/changelog's latest entry is $version_changelog: add an entry for $version"
architecture=$(dpkg --print-architecture)
# Same bytes for the same sources: file dates and the archive's members take the changelog's date.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_paquet/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
date_version=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
arbre=$tmp/arbre
doc=$arbre/usr/share/doc/$nom
install -d -m 0755 "$arbre" "$arbre/DEBIAN" "$arbre/usr/bin" "$arbre/usr/share/applications" \
  "$arbre/usr/share/metainfo" "$arbre/usr/share/man/man1" "$doc"

strip --remove-section=.comment --remove-section=.note -o "$arbre/usr/bin/$nom" "$programme"
chmod 0755 "$arbre/usr/bin/$nom"

install -m 0644 "$source_paquet/$id.desktop" "$arbre/usr/share/applications/$id.desktop"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$date_version/" "$source_paquet/$id.metainfo.xml.in" |
  grep -v '^<!-- Filled at packing time' >"$arbre/usr/share/metainfo/$id.metainfo.xml"
chmod 0644 "$arbre/usr/share/metainfo/$id.metainfo.xml"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net --pedantic --explain "$arbre/usr/share/metainfo/$id.metainfo.xml" >&2 ||
    erreur "AppStream data refused"
fi

# The icon at the usual theme sizes: the two drawn ones as they are, the smaller ones reduced from
# the larger, and the drawing itself for any other size.
for taille in 16 24 32 48 64 128 256; do
  dossier=$arbre/usr/share/icons/hicolor/${taille}x${taille}/apps
  install -d -m 0755 "$dossier"
  case $taille in
    128) cp "$racine/icons/128x128.png" "$dossier/$id.png" ;;
    256) cp "$racine/icons/128x128@2x.png" "$dossier/$id.png" ;;
    *) convert "$racine/icons/128x128@2x.png" -filter Lanczos -resize "${taille}x${taille}" -strip \
      -define png:exclude-chunks=date,time "PNG32:$dossier/$id.png" ;;
  esac
  chmod 0644 "$dossier/$id.png"
done
install -d -m 0755 "$arbre/usr/share/icons/hicolor/scalable/apps"
install -m 0644 "$racine/icons/icone.svg" "$arbre/usr/share/icons/hicolor/scalable/apps/$id.svg"

gzip -9n <"$source_paquet/$nom.1" >"$arbre/usr/share/man/man1/$nom.1.gz"
install -m 0644 "$source_paquet/copyright" "$doc/copyright"
gzip -9n <"$source_paquet/changelog" >"$doc/changelog.gz"
chmod 0644 "$arbre/usr/share/man/man1/$nom.1.gz" "$doc/changelog.gz"

# Library dependencies as dpkg-shlibdeps finds them, which wants a source package's skeleton.
mkdir -p "$tmp/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$nom" "$nom" >"$tmp/debian/control"
depends=$(cd "$tmp" && dpkg-shlibdeps -O -e "arbre/usr/bin/$nom" 2>"$tmp/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p') ||
  { cat "$tmp/shlibdeps.log" >&2; erreur "dpkg-shlibdeps failed"; }
[[ -n $depends ]] || erreur "dpkg-shlibdeps found no library"
rm -rf "$tmp/debian"

taille_installee=$(du -sk --exclude=DEBIAN "$arbre" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" -e "s/@TAILLE@/$taille_installee/" \
  -e "s/@DEPENDS@/$depends, xdg-utils/" "$source_paquet/control" >"$arbre/DEBIAN/control"
(cd "$arbre" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$arbre/DEBIAN/md5sums"
chmod 0644 "$arbre/DEBIAN/control" "$arbre/DEBIAN/md5sums"
find "$arbre" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

mkdir -p "$sortie"
deb=$sortie/${nom}_${version}_${architecture}.deb
dpkg-deb --root-owner-group -Zxz --build "$arbre" "$deb" >/dev/null
echo "$deb"

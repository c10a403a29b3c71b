#!/usr/bin/env bash
# Renders icone.svg into the application icons (128 px and 256 px, transparent corners).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
for taille in 128 256; do
  printf '<!doctype html><html><body style="margin:0;background:transparent"><img src="file://%s/icone.svg" style="width:%spx;height:%spx;display:block"></body></html>' \
    "$PWD" "$taille" "$taille" > "$tmp/page.html"
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --default-background-color=00000000 \
    --window-size=$taille,$taille --screenshot="$tmp/icone-$taille.png" "file://$tmp/page.html" >/dev/null 2>&1
done
cp "$tmp/icone-128.png" 128x128.png
cp "$tmp/icone-256.png" 128x128@2x.png

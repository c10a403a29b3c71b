#!/usr/bin/env bash
# The Windows build under Wine for a user whose folders are not ASCII (C:\users\Zoé Dürr): sign-in
# against the stand-in service running natively, install of a stand-in game (the Windows jeu-demo,
# packed and signed for the occasion), launch, and a tool's call through the relay reaching the
# game. Prints each step. Needs the Linux build (service-demo, empaqueter-archives) and the Windows
# one (make windows); uses ports 8443, 7480 and 7444.
#   bash scripts/windows/demo-wine.sh [LINUX_BUILD (build/tests)] [WINDOWS_BUILD (build/windows)]
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(cd "${1:-$racine/build/tests}" && pwd)
windows=$(cd "${2:-$racine/build/windows}" && pwd)
programme="$windows/vexora-games.exe"
jeu_exe="$windows/outils/jeu-demo/jeu-demo.exe"
service="$linux/outils/service-demo/service-demo"
empaqueter="$linux/outils/archives/empaqueter-archives"
for f in "$programme" "$jeu_exe" "$service" "$empaqueter"; do
  [[ -f $f ]] || { echo "demo: $f missing (make windows, and the Linux build)" >&2; exit 1; }
done

export LANG=C.UTF-8 # Wine reads its arguments (the user's name) as UTF-8
export WINEPREFIX=${XDG_CACHE_HOME:-$HOME/.cache}/vexora-games/windows/wine-demo
. "$racine/scripts/windows/environnement-wine.sh"
preparer_wine

utilisateur='Zoé Dürr'
profil_windows="C:\\users\\$utilisateur"
profil="$WINEPREFIX/drive_c/users/$utilisateur"
slug=vexora-kestrad
travail=$(mktemp -d)
pids=()
finir() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$travail"
}
trap finir EXIT
trap 'exit 130' INT TERM
etape() { printf '\n== %s\n' "$*"; }

etape "Windows user $profil_windows (Wine prefix $WINEPREFIX)"
rm -rf "$profil"
mkdir -p "$profil/AppData/Local" "$profil/AppData/Roaming" "$profil/Documents"
cle='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
wine reg add "$cle" /v 'Local AppData' /t REG_EXPAND_SZ /d "$profil_windows\\AppData\\Local" /f >/dev/null 2>&1
wine reg add "$cle" /v AppData /t REG_EXPAND_SZ /d "$profil_windows\\AppData\\Roaming" /f >/dev/null 2>&1
wine reg add "$cle" /v Personal /t REG_EXPAND_SZ /d "$profil_windows\\Documents" /f >/dev/null 2>&1
wine reg add 'HKCU\Volatile Environment' /v USERPROFILE /d "$profil_windows" /f >/dev/null 2>&1
demarrer_serveur_wine
echo "LOCALAPPDATA and USERPROFILE now under $profil_windows"

etape "Stand-in game archives with the Windows jeu-demo.exe, signed with the local deployment's key"
"$empaqueter" --jeu-demo "$jeu_exe" --catalogue "$windows/genere/catalogue.json" \
  --cle "$racine/build/deploiement-local/minisign.key" --sortie "$travail/archives" \
  --versions "$racine/outils/archives/versions.json" >/dev/null
ls "$travail/archives" | sed 's/^/  /' | head -4

etape "service-demo (Linux) on https://127.0.0.1:8443"
"$service" --port 8443 --donnees "$travail/service" --archives "$travail/archives" --premium --silencieux \
  2>"$travail/service.log" &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^service-demo : https' "$travail/service.log" && break
  kill -0 "${pids[-1]}" 2>/dev/null || { cat "$travail/service.log" >&2; echo "demo: service-demo did not start (port 8443 taken?)" >&2; exit 1; }
  sleep 0.1
done
cat "$travail/service.log"

# The console, fed and read through pipes.
etape "vexora-games.exe console: sign-in (the page's 'Autoriser' is pressed by curl)"
mkfifo "$travail/entree"
wine "$programme" console <"$travail/entree" >"$travail/sortie" 2>"$travail/erreurs" &
pids+=($!)
exec 3>"$travail/entree"
demander() { printf '%s\n' "$1" >&3; }
# Waits for the console's Nth answer line (events are lines too: only results and errors count).
reponse() {
  local n=$1
  for _ in $(seq 1200); do
    if (($(grep -c -E '^\{"(resultat|erreur)"' "$travail/sortie" || true) >= n)); then
      grep -E '^\{"(resultat|erreur)"' "$travail/sortie" | sed -n "${n}p" | tr -d '\r'
      return 0
    fi
    sleep 0.1
  done
  echo "demo: no answer from the console" >&2
  cat "$travail/erreurs" >&2
  exit 1
}
demander '{"commande":"connexion_demarrer"}'
echo "  $(reponse 1)"
adresse=""
for _ in $(seq 300); do
  adresse=$(tr -d '\r' <"$travail/erreurs" | sed -n 's/^ouvrir \(https:.*\)$/\1/p' | head -1)
  [[ -n $adresse ]] && break
  sleep 0.1
done
[[ -n $adresse ]] || { echo "demo: no sign-in address" >&2; cat "$travail/erreurs" >&2; exit 1; }
echo "  the program opens: $adresse"
curl -sk -o /dev/null -w '  page answered %{http_code}\n' -d 'decision=autoriser&compte=2' "$adresse"
demander '{"commande":"connexion_attendre"}'
echo "  $(reponse 2)"

etape "Install $slug"
demander '{"commande":"installer_jeu","arguments":{"slug":"'$slug'","version":"1.0.0"}}'
echo "  $(reponse 3)"
echo "  progress events: $(grep -c '"evenement":"progres"' "$travail/sortie" || true)"
echo "  in $profil_windows\\AppData\\Local\\com.vexora.games\\jeux\\$slug:"
ls "$profil/AppData/Local/com.vexora.games/jeux/$slug" | sed 's/^/    /'
demander '{"commande":"jeux_installes"}'
echo "  $(reponse 4)"

etape "Launch it"
demander '{"commande":"lancer_jeu","arguments":{"slug":"'$slug'"}}'
echo "  $(reponse 5)"
for _ in $(seq 150); do
  curl -s -o /dev/null --max-time 1 http://127.0.0.1:7444/etat && break
  sleep 0.2
done
echo "  the game answers on 127.0.0.1:7444: $(curl -s --max-time 2 http://127.0.0.1:7444/etat | head -c 120)"

etape "vexora-games.exe relais, and a TikFinity call to the link of 'Bombes rouges'"
wine "$programme" relais >"$travail/relais" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
  grep -qs '^relais : ' "$travail/relais" && break
  sleep 0.1
done
tr -d '\r' <"$travail/relais" | sed 's/^/  /'
curl -s -m 15 -A 'TikFinity/2.0' -H 'Content-Type: application/json' -w '\n  HTTP %{http_code}\n' \
  -d '{"uniqueId":"luna_7","nickname":"Luna","giftName":"Rose","diamondCount":1}' \
  'http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5' | sed 's/^/  tool got: /' ||
  echo "  the relay did not answer within 15 s"
sleep 0.5
echo "  relay journal:"
tr -d '\r' <"$travail/relais" | grep '^evenement relais' | sed 's/^/    /' || true

exec 3>&-
etape "Done"

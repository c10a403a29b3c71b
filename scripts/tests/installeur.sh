#!/usr/bin/env bash
# The Windows installer (build/windows/VexoraGames-<version>-setup.exe, made by `make windows`)
# under Wine, in a Wine prefix made for this run: a silent install and what it leaves (files, Start
# menu shortcut, entry in the installed-programs list), the program it installed answering, an
# upgrade, the passive mode, the refusal while the program runs and the wait for it to end, and the
# uninstaller with and without the user's data.
#   bash scripts/tests/installeur.sh LINUX_BUILD_DIR   (the Windows build: VXG_BUILD_WINDOWS or build/windows)
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
windows=${VXG_BUILD_WINDOWS:-$racine/build/windows}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt" 2>/dev/null || true)
setup=$windows/VexoraGames-$version-setup.exe
[[ -n $version && -f $setup ]] || { echo "installeur: no installer in $windows (make windows)" >&2; exit 1; }
debut=$SECONDS

travail=$(mktemp -d)
export WINEPREFIX=$travail/wine
export LANG=C.UTF-8
. "$racine/scripts/windows/environnement-wine.sh"
pids=()
finir() {
  local p
  exec 3>&- 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$travail"
}
trap finir EXIT
preparer_wine 2>/dev/null
demarrer_serveur_wine

reussis=0
echecs=0
verifier() {
  local nom=$1
  shift
  if "$@"; then
    reussis=$((reussis + 1))
    echo "  ok    $nom"
  else
    echecs=$((echecs + 1))
    echo "  FAIL  $nom"
  fi
}
egal() { [[ $1 == "$2" ]] || { echo "        got '$1', expected '$2'" >&2; return 1; }; }

# The exit code of a Windows program (124: still running after two minutes, a page waiting for a
# click nobody gives); nothing of this shell's descriptors reaches it (fd 3 is the running program's
# input below: a copy in another process would keep it from ever ending).
code() {
  local rc=0
  timeout 120 wine "$@" </dev/null >>"$travail/wine.log" 2>&1 3>&- || rc=$?
  echo "$rc"
}
windows_vers_unix() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
variable() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

local_windows=$(variable LOCALAPPDATA)
local_unix=$(windows_vers_unix "$local_windows")
dossier_windows="$local_windows\\Programs\\Vexora Games"
dossier=$local_unix/Programs/Vexora\ Games
raccourci=$(windows_vers_unix "$(variable APPDATA)")/Microsoft/Windows/Start\ Menu/Programs/Vexora\ Games.lnk
donnees=$local_unix/com.vexora.games
cle='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VexoraGames'

valeur() { wine reg query "$cle" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 \{4\}REG_[A-Z_]* \{4\}//p"; }
entree_presente() { wine reg query "$cle" >/dev/null 2>&1; }
# Everything the installer owns, to tell whether a refused run changed any of it.
etat() {
  (cd "$dossier" && find . -type f -print0 | sort -z | xargs -0 sha256sum) 2>/dev/null
  sha256sum "$raccourci" 2>/dev/null
  wine reg query "$cle" 2>/dev/null | tr -d '\r'
}
# The uninstaller runs from a copy of itself in the temporary folder and its first process ends at
# once: done when the program's folder is gone.
attendre_desinstallation() {
  for _ in $(seq 300); do
    [[ -d ${dossier_attendu:-$dossier} ]] || return 0
    sleep 0.1
  done
  return 1
}
# A .lnk holds its target and icon paths in the system's code page or in UTF-16.
raccourci_vers() {
  python3 - "$raccourci" "$@" <<'EOF'
import sys
octets = open(sys.argv[1], 'rb').read()
sys.exit(0 if all(m.encode() in octets or m.encode('utf-16-le') in octets for m in sys.argv[2:]) else 1)
EOF
}

suivante=$(awk -F. '{print $1 "." $2 "." $3 + 1}' <<<"$version")
setup_suivant=$travail/VexoraGames-$suivante-setup.exe
bash "$racine/scripts/windows/installeur.sh" "$windows" --version "$suivante" --sortie "$setup_suivant" >/dev/null

echo "installeur: $(basename "$setup") under Wine (prefix made in $((SECONDS - debut)) s)"

echo "- silent install"
verifier "setup /S exits 0" egal "$(code "$setup" /S)" 0
verifier "the program is installed as built" cmp -s "$windows/vexora-games.exe" "$dossier/vexora-games.exe"
verifier "its icon and uninstaller beside it" test -s "$dossier/vexora-games.ico" -a -s "$dossier/desinstaller.exe"
verifier "Start-menu shortcut to the program, with its icon" \
  raccourci_vers "$dossier_windows\\vexora-games.exe" "$dossier_windows\\vexora-games.ico"
attendus=(
  "DisplayName=Vexora Games"
  "DisplayVersion=$version"
  "Publisher=Vexora Games"
  "DisplayIcon=$dossier_windows\\vexora-games.ico"
  "InstallLocation=$dossier_windows"
  "UninstallString=\"$dossier_windows\\desinstaller.exe\""
  "QuietUninstallString=\"$dossier_windows\\desinstaller.exe\" /S"
  "NoModify=0x1"
  "NoRepair=0x1"
)
for a in "${attendus[@]}"; do
  verifier "uninstall entry ${a%%=*}" egal "$(valeur "${a%%=*}")" "${a#*=}"
done
taille=$(($(valeur EstimatedSize)))
octets=$(du -sk "$dossier" | cut -f1)
verifier "uninstall entry EstimatedSize ($taille KiB) is the folder's" test "$taille" -ge $((octets * 9 / 10)) -a "$taille" -le $((octets * 11 / 10))
wine "$dossier/vexora-games.exe" table </dev/null >"$travail/table.json" 2>>"$travail/wine.log" 3>&- || true
verifier "the installed program answers 'table' (JSON)" python3 -c '
import json, sys
t = json.load(open(sys.argv[1]))
sys.exit(0 if t["installer_jeu"]["genre"] == "async" else 1)' "$travail/table.json"

echo "- upgrade to $suivante over it"
mkdir -p "$donnees/jeux/kestrad"
echo "partie sauvegardée" >"$donnees/jeux/kestrad/sauvegarde.txt"
verifier "setup $suivante /S exits 0" egal "$(code "$setup_suivant" /S)" 0
verifier "entry says $suivante" egal "$(valeur DisplayVersion)" "$suivante"
verifier "program still in place" cmp -s "$windows/vexora-games.exe" "$dossier/vexora-games.exe"
verifier "the user's data untouched" grep -qx "partie sauvegardée" "$donnees/jeux/kestrad/sauvegarde.txt"

echo "- passive install (the self-updater's mode) into another folder given by /D="
# Wine quotes an argument that holds a space, and NSIS reads /D= only unquoted: a folder without
# one (the updater's own line, unquoted, is in tests/shell/test_mise_a_jour_windows.cpp).
autre_windows='C:\Jeux\VexoraGames'
autre=$(windows_vers_unix "$autre_windows")
verifier "setup /PASSIVE /D=$autre_windows exits 0" egal "$(code "$setup" /PASSIVE "/D=$autre_windows")" 0
verifier "the program is there" cmp -s "$windows/vexora-games.exe" "$autre/vexora-games.exe"
verifier "entry back at $version" egal "$(valeur DisplayVersion)" "$version"
verifier "entry's folder is the one given" egal "$(valeur InstallLocation)" "$autre_windows"
verifier "the shortcut follows" raccourci_vers "$autre_windows\\vexora-games.exe"
code "$autre/desinstaller.exe" /S >/dev/null
dossier_attendu=$autre attendre_desinstallation || true
verifier "back in the default folder with no entry left" egal "$(code "$setup" /S)" 0
verifier "entry's folder is the default one" egal "$(valeur InstallLocation)" "$dossier_windows"

echo "- refused while the program runs"
mkfifo "$travail/entree"
wine "$dossier/vexora-games.exe" console <"$travail/entree" >"$travail/console" 2>>"$travail/wine.log" &
pids+=($!)
exec 3>"$travail/entree"
echo '{"commande":"jeux_installes"}' >&3
for _ in $(seq 300); do
  grep -q '"resultat"' "$travail/console" 2>/dev/null && break
  sleep 0.1
done
verifier "the installed program runs (console answers)" grep -q '"resultat"' "$travail/console"
avant=$(etat)
verifier "setup /S /ATTENTE=1 exits 2" egal "$(code "$setup_suivant" /S /ATTENTE=1)" 2
verifier "… having changed nothing" egal "$(etat)" "$avant"
verifier "setup /PASSIVE /ATTENTE=1 exits 2" egal "$(code "$setup_suivant" /PASSIVE /ATTENTE=1)" 2
verifier "… having changed nothing" egal "$(etat)" "$avant"

echo "- waits for the program to end, then installs"
rc_fichier=$travail/rc-attente
{ code "$setup_suivant" /S /ATTENTE=60 >"$rc_fichier"; } 3>&- &
attente=$!
sleep 1
exec 3>&- # the console reads its end and leaves
wait "$attente"
verifier "setup /S /ATTENTE=60 exits 0 once the program has ended" egal "$(cat "$rc_fichier")" 0
verifier "entry says $suivante" egal "$(valeur DisplayVersion)" "$suivante"

echo "- uninstall, keeping the user's data"
code "$dossier/desinstaller.exe" /S >/dev/null
verifier "the program's folder goes" attendre_desinstallation
verifier "the shortcut goes" test ! -e "$raccourci"
verifier "the uninstall entry goes" eval '! entree_presente'
verifier "the user's games and data stay" grep -qx "partie sauvegardée" "$donnees/jeux/kestrad/sauvegarde.txt"

echo "- uninstall with /SUPPRIMER_DONNEES"
verifier "setup /S exits 0 again" egal "$(code "$setup" /S)" 0
code "$dossier/desinstaller.exe" /S /SUPPRIMER_DONNEES >/dev/null
verifier "the program's folder goes" attendre_desinstallation
verifier "the data folder goes too" test ! -e "$donnees"
verifier "the uninstall entry goes" eval '! entree_presente'

echo "installeur: $reussis passed, $echecs failed ($((SECONDS - debut)) s)"
((echecs == 0))

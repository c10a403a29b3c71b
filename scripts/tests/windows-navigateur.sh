#!/usr/bin/env bash
# The road suite (tests/fenetre/parcours.test.mjs) a third way, VXG_MODE=windows: the Windows build
# installed by its own installer (setup /S) in a Wine prefix made for this run, started by Wine as
# `vexora-games.exe navigateur --sans-ouvrir`, its page driven in Debian's Chromium (Wine shares the
# loopback), against the Linux stand-in service serving archives that hold the Windows stand-in game
# (jeu-demo.exe), so that the game launched is a Windows program too. Screenshots go to
# BUILD_DIR/captures/windows/.
#   bash scripts/tests/windows-navigateur.sh LINUX_BUILD_DIR   (the Windows build: VXG_BUILD_WINDOWS or build/windows)
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: windows-navigateur.sh BUILD_DIR}" && pwd)
windows=${VXG_BUILD_WINDOWS:-$racine/build/windows}
debut=$SECONDS

# The Windows build is this suite's subject: without it, the suite fails rather than passing unseen.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt" 2>/dev/null || true)
setup=$windows/VexoraGames-$version-setup.exe
[[ -n $version && -f $setup ]] || { echo "windows-navigateur: no installer VexoraGames-*-setup.exe in $windows (make windows)" >&2; exit 1; }
jeu_exe=$windows/outils/jeu-demo/jeu-demo.exe
service=$build/outils/service-demo/service-demo
empaqueter=$build/outils/archives/empaqueter-archives
for f in "$jeu_exe" "$service" "$empaqueter" "$build/genere/catalogue.json"; do
  [[ -f $f ]] || { echo "windows-navigateur: $f missing (make windows, and the Linux build)" >&2; exit 1; }
done
if [[ ! -d "$racine/tests/fenetre/node_modules" ]]; then
  echo "windows-navigateur: tests/fenetre/node_modules missing: run scripts/installer-dependances.sh" >&2
  exit 1
fi
for outil in chromium chromedriver wine wineserver; do
  if ! command -v "$outil" >/dev/null; then
    echo "windows-navigateur: no $outil in PATH: run scripts/installer-dependances.sh" >&2
    exit 1
  fi
done

# The relay's, the service's and the game's ports are fixed by the product: as root, the suite gets
# a loopback of its own, which Wine's programs share with Chromium.
. "$racine/scripts/tests/outils/suites-fenetre.sh"
isoler_reseau "$0" "$@"

captures="$build/captures/windows"
rm -rf "$captures"
mkdir -p "$captures"
tmp=$(mktemp -d)
maison=
export WINEPREFIX=$tmp/wine
export LANG=C.UTF-8 # Wine reads the user's name (not ASCII) as UTF-8
# A Windows user whose name is not ASCII: Wine names the profile (USERPROFILE, C:\users\<name>)
# after the Unix user. Nothing of Wine's reaches the machine's home (menu entries, links to its
# folders): a home of the suite's own.
utilisateur='Zoé Dürr'
# (Not under $tmp: the suite ends every process whose home is one of its windows' folders there.)
maison=$(mktemp -d)
export USER=$utilisateur LOGNAME=$utilisateur HOME=$maison
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
. "$racine/scripts/windows/environnement-wine.sh"
pids=()
finir() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp" "$maison"
}
trap finir EXIT

# The program's data lies in the user's AppData\Local, the pack in its Documents: real folders of
# the prefix (Wine links some of a new profile's folders to the Unix home).
preparer_wine 2>/dev/null
profil_windows="C:\\users\\$utilisateur"
profil="$WINEPREFIX/drive_c/users/$utilisateur"
for d in "$profil"/*; do [[ -L $d ]] && rm "$d"; done
mkdir -p "$profil/AppData/Local" "$profil/AppData/Roaming" "$profil/Documents"
cle='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
wine reg add "$cle" /v 'Local AppData' /t REG_EXPAND_SZ /d "$profil_windows\\AppData\\Local" /f >/dev/null 2>&1
wine reg add "$cle" /v AppData /t REG_EXPAND_SZ /d "$profil_windows\\AppData\\Roaming" /f >/dev/null 2>&1
wine reg add "$cle" /v Personal /t REG_EXPAND_SZ /d "$profil_windows\\Documents" /f >/dev/null 2>&1
# A folder the program shows goes, as a web address does, through Wine's browser handler
# (winebrowser, which hands the Unix path to xdg-open from PATH, the suite's recording one) rather
# than Wine's own explorer, which has nothing to draw on here.
wine reg add 'HKCR\Folder\shell\open\command' /ve /d '"C:\windows\system32\winebrowser.exe" "%1"' /f >/dev/null 2>&1
demarrer_serveur_wine
echo "windows-navigateur: Wine prefix with $profil_windows in $((SECONDS - debut)) s"

# Installed as a user installs it: the installer, silent, into %LOCALAPPDATA%\Programs.
rc=0
timeout 120 wine "$setup" /S </dev/null >"$captures/installeur.log" 2>&1 || rc=$?
programme="$profil/AppData/Local/Programs/Vexora Games/vexora-games.exe"
if ((rc != 0)) || [[ ! -f $programme ]]; then
  echo "windows-navigateur: $(basename "$setup") /S exited $rc, no $programme" >&2
  cat "$captures/installeur.log" >&2
  exit 1
fi
echo "windows-navigateur: $(basename "$setup") /S installed the program in $((SECONDS - debut)) s"

# The stand-in service's archives, holding the Windows stand-in game, signed with the local
# deployment's key as the build signs the Linux ones.
"$empaqueter" --jeu-demo "$jeu_exe" --catalogue "$build/genere/catalogue.json" \
  --cle "$racine/build/deploiement-local/minisign.key" --sortie "$tmp/archives" \
  --versions "$racine/outils/archives/versions.json" >/dev/null

# Chromium as a user's app window, on a display of its own; Wine's programs draw nothing
# (environnement-wine.sh gives them the null graphics driver).
demarrer_ecran windows-navigateur "$tmp" facultatif
unset DBUS_SESSION_BUS_ADDRESS

export VXG_SERVICE_DEMO="$service" VXG_DEPLOIEMENT_LOCAL="$racine/build/deploiement-local" VXG_ARCHIVES="$tmp/archives"
export VXG_MODE=windows VXG_BIN="$programme" VXG_WINDOWS_PROFIL="$profil"
export VXG_CAPTURES="$captures" VXG_GENERE="$build/genere" VXG_TMP="$tmp"
cd "$racine/tests/fenetre"
tap="$captures/windows.tap"
lancer_suite windows-navigateur "$tap" 300000 parcours.test.mjs || exit 1
# A road whose steps were all skipped (no service, no archives) is no pass here.
if ! grep -q '^# pass [1-9]' "$tap"; then
  echo "windows-navigateur: no step ran (report in $tap)" >&2
  exit 1
fi
echo "windows-navigateur: the road passed under Wine in $((SECONDS - debut)) s"

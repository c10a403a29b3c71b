# Sourced: Wine's settings for the project (a prefix of its own in the cache, quiet, no display,
# no Mono/Gecko prompts) and preparer_wine, which makes the prefix once.
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/vexora-games/windows/wine}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# Nothing here is .NET or HTML: no installer prompt for either.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset DISPLAY WAYLAND_DISPLAY

preparer_wine() {
  [[ -f "$WINEPREFIX/.vxg-pret-2" ]] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [[ -f "$WINEPREFIX/.vxg-pret-2" ]] && exit 0
    debut=$SECONDS
    wineboot -i >/dev/null 2>&1
    # The null graphics driver: nothing looks for an X server.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    # A program that crashes gets its backtrace on standard error and ends, rather than a
    # debugger waiting for someone.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    touch "$WINEPREFIX/.vxg-pret-2"
    echo "wine: prefix $WINEPREFIX made in $((SECONDS - debut)) s" >&2
  ) 9>"$WINEPREFIX.verrou"
}

# A Wine server for the whole session, with Wine's own background programs (services, explorer)
# started now on no terminal: started by a test program, they would hold its output open until
# the server ends, and CTest would wait for them.
demarrer_serveur_wine() {
  # A server started by an earlier command (wine reg…) ends a few seconds after it: wait for it.
  wineserver -p 2>/dev/null || { wineserver -w; wineserver -p; }
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

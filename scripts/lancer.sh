#!/usr/bin/env bash
# The launcher against the local stand-ins: starts the stand-in service (when built) and then the
# program; the service stops when the launcher closes.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: lancer.sh BUILD_DIR}" && pwd); shift
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
service="$build/outils/service-demo/service-demo"
if [[ -x "$service" ]]; then
  # VXG_SERVICE="--premium --debit 256" (make run VXG_SERVICE=…) changes what the stand-in shows.
  # shellcheck disable=SC2086
  "$service" --donnees "$racine/build/service-demo" --port 8443 ${VXG_SERVICE:-} &
  pids+=($!)
  # The window asks the service for games.json as soon as it opens: wait until it listens.
  for _ in $(seq 50); do
    if ! kill -0 "${pids[-1]}" 2>/dev/null; then
      echo "service-demo n'a pas démarré (port 8443 occupé ?) ; le lanceur démarre sans lui" >&2
      break
    fi
    if (exec 3<>/dev/tcp/127.0.0.1/8443) 2>/dev/null; then break; fi
    sleep 0.1
  done
fi
# WebKit's own sandbox cannot start as root (containers, CI machines); a user session keeps it.
if [[ $(id -u) -eq 0 ]]; then export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1; fi

sans_affichage=""
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then sans_affichage=1; fi

# The page in a browser instead of the window (VXG_MODE=navigateur, make run VXG_MODE=navigateur):
# served on this machine's loopback, opened in Chromium's app window when there is a display, or
# through an ssh tunnel from another computer when there is none.
if [[ ${VXG_MODE:-} == navigateur ]]; then
  if [[ -n $sans_affichage ]]; then
    session=$(mktemp -d)
    trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$session"' EXIT
    mkdir -p "$session/bin"
    printf '#!/bin/sh\nprintf "\\n  Vexora Games veut ouvrir : %%s\\n\\n" "$*" >&2\n' > "$session/bin/xdg-open"
    chmod +x "$session/bin/xdg-open"
    export PATH="$session/bin:$PATH"
    "$build/vexora-games" navigateur --sans-ouvrir "$@" > >(while IFS= read -r ligne; do
      adresse=${ligne#navigateur : }
      if [[ $adresse == */_vxg/entree/* ]]; then
        port=${adresse#http://127.0.0.1:}; port=${port%%/*}
        cat <<FIN

  Pas d'écran sur cette machine : Vexora Games sert sa page sur 127.0.0.1:$port.
  Depuis un autre ordinateur : ssh -L $port:127.0.0.1:$port -L 8443:127.0.0.1:8443 -L 7480:127.0.0.1:7480 <cette machine>,
  puis ouvre dans ton navigateur (une seule fois, l'adresse ne sert qu'une fois) :
    $adresse
  Les pages que le lanceur ouvre (connexion, paiement) s'affichent ici (certificat de l'autorité locale
  build/deploiement-local/ca.pem). Le lanceur s'arrête quelques secondes après la fermeture de la page.

FIN
      else
        echo "$ligne"
      fi
    done)
    exit $?
  fi
  exec "$build/vexora-games" navigateur "$@"
fi

# No display (a remote machine, a container): the window opens on a virtual screen, shown through a
# VNC server that listens on this machine's loopback only and asks for a password made for this run.
if [[ -n $sans_affichage ]]; then
  for outil in Xvfb x11vnc; do
    command -v "$outil" >/dev/null || { echo "lancer : $outil manque (scripts/installer-dependances.sh l'installe)" >&2; exit 1; }
  done
  session=$(mktemp -d)
  trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$session"' EXIT
  Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$session/ecran" 2>"$session/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$session/ecran" ]] && break; sleep 0.1; done
  [[ -s "$session/ecran" ]] || { echo "lancer : l'écran virtuel n'a pas démarré" >&2; cat "$session/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$session/ecran")"
  port_vnc=${VXG_PORT_VNC:-5900}
  mot_de_passe=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 8)
  x11vnc -storepasswd "$mot_de_passe" "$session/vnc.pass" >/dev/null 2>&1
  x11vnc -display "$DISPLAY" -localhost -rfbport "$port_vnc" -rfbauth "$session/vnc.pass" -forever -shared \
    -quiet -bg -o "$session/vnc.log" >/dev/null 2>&1 || { echo "lancer : le serveur VNC n'a pas démarré (port $port_vnc pris ?)" >&2; exit 1; }
  pids+=($(pgrep -f "x11vnc -display $DISPLAY" | head -n1))
  # Nor a browser: what the launcher asks to open (the sign-in and payment pages, invoices, folders)
  # is written here, for the person to open on their own computer.
  mkdir -p "$session/bin"
  printf '#!/bin/sh\nprintf "\\n  Vexora Games veut ouvrir : %%s\\n\\n" "$*" >&2\n' > "$session/bin/xdg-open"
  chmod +x "$session/bin/xdg-open"
  export PATH="$session/bin:$PATH"
  cat <<FIN

  Pas d'écran sur cette machine : Vexora Games s'ouvre sur un écran virtuel ($DISPLAY).
  Pour le voir et le piloter, ouvre un client VNC sur 127.0.0.1:$port_vnc (mot de passe : $mot_de_passe).
  Depuis un autre ordinateur : ssh -L $port_vnc:127.0.0.1:$port_vnc -L 8443:127.0.0.1:8443 <cette machine>,
  puis le client VNC sur 127.0.0.1:$port_vnc chez toi. Les pages que le lanceur ouvre (connexion, paiement)
  s'affichent ici : ouvre-les dans ton navigateur (certificat de l'autorité locale build/deploiement-local/ca.pem).
  Sans client VNC : make run VXG_MODE=navigateur sert la page à ouvrir dans ton navigateur par le tunnel.
  Ctrl+C ici ferme tout.

FIN
fi
"$build/vexora-games" "$@"

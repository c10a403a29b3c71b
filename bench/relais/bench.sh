#!/usr/bin/env bash
# The relay under load next to nginx as a plain reverse proxy and next to the game alone, all in
# one run on this machine: wrk at 1, 16 and 64 connections for three request shapes, forwarding
# to jeu-demo (kestrad). Prints requests/s, p50 and p99 latency, and relay/nginx ratios.
# Usage: bench.sh BUILD_DIR [SECONDS]; FORMES, CONNEXIONS and CIBLES narrow the runs, REPETITIONS
# (default 3) sets how many runs each median is taken over.  (BUILD_DIR holds vexora-games and outils/jeu-demo/jeu-demo;
# a Release build without sanitizers gives meaningful figures.)
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: bench.sh BUILD_DIR [SECONDS]}" && pwd)
duree=${2:-5}
relais_bin=$build/bench/relais/banc-relais
jeu_bin=$build/outils/jeu-demo/jeu-demo
for outil in wrk nginx curl; do
  command -v "$outil" >/dev/null || { echo "bench: $outil is missing (scripts/paquets/relais.txt)"; exit 1; }
done
[[ -x $relais_bin && -x $jeu_bin ]] || { echo "bench: build banc-relais and jeu-demo in $build first"; exit 1; }
if grep -q "fsanitize" "$build/CMakeCache.txt" 2>/dev/null && grep -q "VXG_SANITIZE:BOOL=ON" "$build/CMakeCache.txt"; then
  echo "bench: warning: $build is a sanitizer build; figures will be pessimistic"
fi

occupe() { (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null; }
read -r port_relais port_jeu port_nginx < <(python3 -c '
import socket
s = [socket.socket() for _ in range(3)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')

travail=$(mktemp -d)
pids=()
nettoyer() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$travail"
}
trap nettoyer EXIT

attendre() {
  for _ in $(seq 100); do occupe "$1" && return 0; sleep 0.05; done
  echo "bench: nothing listens on $1"; exit 1
}

"$jeu_bin" --court kestrad --port $port_jeu > "$travail/jeu.log" 2>&1 &
pids+=($!)
attendre $port_jeu
"$relais_bin" $port_relais $port_jeu > "$travail/relais.log" 2> "$travail/relais.err" &
pids+=($!)
attendre $port_relais

# nginx as a plain reverse proxy to the same game: default upstream settings, one access-log line
# per request as the relay writes one event line per request.
mkdir -p "$travail/nginx"
utilisateur=""
[[ $(id -u) -eq 0 ]] && utilisateur="user root;"
cat > "$travail/nginx/nginx.conf" <<CONF
$utilisateur
worker_processes auto;
pid $travail/nginx/nginx.pid;
error_log $travail/nginx/error.log;
daemon off;
events { worker_connections 4096; }
http {
  access_log $travail/nginx/access.log;
  client_body_temp_path $travail/nginx/body;
  proxy_temp_path $travail/nginx/proxy;
  fastcgi_temp_path $travail/nginx/fastcgi;
  uwsgi_temp_path $travail/nginx/uwsgi;
  scgi_temp_path $travail/nginx/scgi;
  server {
    listen 127.0.0.1:$port_nginx backlog=128;
    location /kestrad/ { proxy_pass http://127.0.0.1:$port_jeu/; }
  }
}
CONF
nginx -c "$travail/nginx/nginx.conf" -p "$travail/nginx" &
pids+=($!)
attendre $port_nginx

# Sanity: each target answers the request shape before it is measured.
curl -sf "http://127.0.0.1:$port_relais/kestrad/action?fx=bombe" >/dev/null || { echo "bench: the relay does not forward"; exit 1; }
curl -sf "http://127.0.0.1:$port_nginx/kestrad/action?fx=bombe" >/dev/null || { echo "bench: nginx does not forward"; exit 1; }

mesurer() {  # forme connexions cible -> "req/s p50 p99 errors"
  local forme=$1 c=$2 cible=$3 url prefixe fils=2
  case $cible in
    relais) url="http://127.0.0.1:$port_relais"; prefixe=/kestrad ;;
    nginx) url="http://127.0.0.1:$port_nginx"; prefixe=/kestrad ;;
    jeu) url="http://127.0.0.1:$port_jeu"; prefixe="" ;;
  esac
  ((c < fils)) && fils=$c
  FORME=$forme PREFIXE=$prefixe wrk -t"$fils" -c"$c" -d"${duree}s" --timeout 10s -s "$ici/charge.lua" "$url/" \
    | awk '/^RESULTAT/ { printf "%s %s %s %s\n", $3, $4, $5, $6 }'
}

mediane() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The machine is shared: each figure is the median of REPETITIONS runs, and the three targets take
# turns within each repetition so that a burst of outside load hits them alike.
repetitions=${REPETITIONS:-3}
echo "relay benchmark: ${duree}s per run, median of $repetitions runs, wrk with one request per connection, game = jeu-demo (kestrad)"
printf "%-5s %4s  %-7s %10s %9s %9s %7s\n" shape conn target "req/s" "p50 ms" "p99 ms" errors
resume=()
for forme in ${FORMES:-json form get}; do
  for c in ${CONNEXIONS:-1 16 64}; do
    declare -A l_rps l_p50 l_p99 l_err rps p99
    cibles=(${CIBLES:-relais nginx jeu})
    for cible in "${cibles[@]}"; do l_rps[$cible]=""; l_p50[$cible]=""; l_p99[$cible]=""; l_err[$cible]=0; done
    for ((k = 0; k < repetitions; k++)); do
      for cible in "${cibles[@]}"; do
        read -r r p50 q err < <(mesurer "$forme" "$c" "$cible")
        l_rps[$cible]+=" $r"; l_p50[$cible]+=" $p50"; l_p99[$cible]+=" $q"; l_err[$cible]=$((l_err[$cible] + err))
      done
    done
    for cible in "${cibles[@]}"; do
      rps[$cible]=$(mediane ${l_rps[$cible]}); p99[$cible]=$(mediane ${l_p99[$cible]})
      printf "%-5s %4s  %-7s %10s %9s %9s %7s\n" "$forme" "$c" "$cible" "${rps[$cible]}" "$(mediane ${l_p50[$cible]})" \
        "${p99[$cible]}" "${l_err[$cible]}"
    done
    resume+=("$(awk -v f="$forme" -v c="$c" -v rr="${rps[relais]}" -v rn="${rps[nginx]}" -v pr="${p99[relais]}" -v pn="${p99[nginx]}" \
      'BEGIN { printf "%-5s %4s  throughput relay/nginx %.2f   p99 relay/nginx %.2f", f, c, rr/rn, (pn > 0 ? pr/pn : 0) }')")
  done
done
echo
echo "ratios (throughput >= 1 and p99 <= 1 mean the relay keeps up with nginx):"
printf "%s\n" "${resume[@]}"
echo "relay events written: $(wc -l < "$travail/relais.log"), nginx log lines: $(wc -l < "$travail/nginx/access.log")"

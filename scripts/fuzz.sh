#!/usr/bin/env bash
# Builds the libFuzzer targets with Debian's clang (installed here on demand), writes their seed
# corpora from the test fixtures, and runs each target for SECONDES seconds, one after the other,
# on one core at low priority. Usage: fuzz.sh [SECONDES] [TARGET...]
# Findings land in build/fuzz/trouvailles/<target>/, the growing corpus in build/fuzz/corpus/<target>/,
# one log per target in build/fuzz/journaux/; the summary is printed at the end.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
secondes=${1:-60}
shift || true
cibles=("$@")
((${#cibles[@]})) || cibles=(requete viewer url minisign zip etat manifeste)
build="$racine/build/fuzz"

# The C++23 library features in use need a clang newer than Debian 12's default one.
version_clang=19
if ! command -v clang++-$version_clang >/dev/null ||
  ! ls /usr/lib/llvm-$version_clang/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
    clang-$version_clang libclang-rt-$version_clang-dev
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CC=clang-$version_clang CXX=clang++-$version_clang cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVXG_SANITIZE=ON -DVXG_FUZZ=ON -DVXG_TESTS=OFF -DVXG_SHELL=OFF >/dev/null
fi
cmake --build "$build" -j2 --target fuzz-graines $(printf 'fuzz_%s ' "${cibles[@]}")

rm -rf "$build/graines"
"$build/fuzz/fuzz-graines" "$build/graines" "$racine/tests/url/wpt"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/journaux"
resume="$build/journaux/resume.txt"
: >"$resume"
for cible in "${cibles[@]}"; do
  corpus="$build/corpus/$cible"
  trouvailles="$build/trouvailles/$cible"
  mkdir -p "$corpus" "$trouvailles"
  # The extraction target works in a folder of its own, which it checks stays as it was.
  enclos="$build/enclos/$cible"
  rm -rf "$enclos"
  mkdir -p "$enclos/tmp" "$enclos/courant"
  journal="$build/journaux/$cible.log"
  debut=$(date +%s)
  set +e
  (cd "$enclos/courant" && TMPDIR="$enclos/tmp" nice -n 19 "$build/fuzz/fuzz_$cible" \
    -max_total_time="$secondes" -max_len=70000 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$trouvailles/" "$corpus" "$build/graines/$cible") >"$journal" 2>&1
  code=$?
  set -e
  duree=$(($(date +%s) - debut))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal" | tail -1)
  trouve=$(find "$trouvailles" -type f | wc -l)
  printf '%-10s %6ss %12s executions  %s findings  (exit %s)\n' "$cible" "$duree" "${executions:-?}" "$trouve" "$code" |
    tee -a "$resume"
done
echo "summary: $resume"

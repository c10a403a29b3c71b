#!/usr/bin/env bash
# Runs every test suite against the build folder given; stops at the first failing suite.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: tester.sh BUILD_DIR}" && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$build" && ctest --output-on-failure --timeout 600 -j2)
shopt -s nullglob
for suite in "$racine"/scripts/tests/*.sh; do
  echo "== $(basename "$suite")"
  bash "$suite" "$build"
done

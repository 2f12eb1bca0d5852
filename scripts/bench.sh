#!/usr/bin/env bash
# Builds the benchmark (optimised, into the same build folder as sestav.sh) and runs it: the
# program's own code against bare programs doing the same work, printed as ratios with the peak
# memory of each. Arguments go to the benchmark: --maly for a quick run on smaller data,
# --casti=import,prehled,start,zaloha,server for some measurements only (server: the import and the
# item switch on the embedded engine and on a Firebird server started by scripts/fbserver.sh; not
# run by default), --ponechat to keep its folder.
# With --zprava first it runs the benchmark of the person's PDF report instead (further arguments:
# items, values per item, repetitions; default 50 40 5).
set -euo pipefail
koren="$(cd "$(dirname "$0")/.." && pwd)"
sestava="${KALMEDO_BUILD_DIR:-$koren/build}"
bash "$koren/scripts/instaluj.sh"
cmake -S "$koren" -B "$sestava" -DCMAKE_BUILD_TYPE="${KALMEDO_BUILD_TYPE:-RelWithDebInfo}"
if [ "${1:-}" = "--zprava" ]; then
  shift
  cmake --build "$sestava" -j"$(nproc)" --target kalmedo_bench_zprava
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" exec "$sestava/bench/zprava/kalmedo_bench_zprava" "$@"
fi
cmake --build "$sestava" -j"$(nproc)" --target kalmedo_bench
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" exec "$sestava/bench/kalmedo_bench" "$@"

#!/usr/bin/env bash
# Configures and builds Kalmedo into build/ (the program in build/bin, its libraries in build/Dlls).
set -euo pipefail
koren="$(cd "$(dirname "$0")/.." && pwd)"
sestava="${KALMEDO_BUILD_DIR:-$koren/build}"
cmake -S "$koren" -B "$sestava" -DCMAKE_BUILD_TYPE="${KALMEDO_BUILD_TYPE:-RelWithDebInfo}"
cmake --build "$sestava" -j"$(nproc)"

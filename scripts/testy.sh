#!/usr/bin/env bash
# Installs what is missing, builds Kalmedo with its tests and runs them all.
set -euo pipefail
koren="$(cd "$(dirname "$0")/.." && pwd)"
bash "$koren/scripts/instaluj.sh"
bash "$koren/scripts/sestav.sh"
ctest --test-dir "${KALMEDO_BUILD_DIR:-$koren/build}" --output-on-failure -j2

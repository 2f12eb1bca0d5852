#!/usr/bin/env bash
# Installs what is missing, builds Kalmedo and starts it from its own folder, on the embedded
# database in bin/Data.
set -euo pipefail
koren="$(cd "$(dirname "$0")/.." && pwd)"
bash "$koren/scripts/instaluj.sh"
bash "$koren/scripts/sestav.sh"
bin="${KALMEDO_BUILD_DIR:-$koren/build}/bin"
mkdir -p "$bin/Data" "$bin/Zalohy" "$bin/Napoveda"
cd "$bin"
exec ./Kalmedo "$@"

#!/usr/bin/env bash
# Builds Kalmedo and its Debian package: build/balicek/kalmedo_<version>_<arch>.deb.
set -euo pipefail
koren="$(cd "$(dirname "$0")/.." && pwd)"
sestava="${KALMEDO_BUILD_DIR:-$koren/build}"
bash "$koren/scripts/sestav.sh"
(cd "$sestava" && cpack -G DEB >/dev/null)
ls "$sestava"/balicek/kalmedo_*.deb

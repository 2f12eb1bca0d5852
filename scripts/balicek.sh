#!/usr/bin/env bash
# Installs what is missing, builds Kalmedo without its tests and benchmarks in a build folder of its
# own (build-balicek/, or KALMEDO_PACKAGE_DIR) and makes its Debian package there:
# balicek/kalmedo_<version>_<arch>.deb. The last line printed is the package's path.
set -euo pipefail
koren="$(cd "$(dirname "$0")/.." && pwd)"
sestava="${KALMEDO_PACKAGE_DIR:-$koren/build-balicek}"
bash "$koren/scripts/instaluj.sh" >&2
cmake -S "$koren" -B "$sestava" -DCMAKE_BUILD_TYPE="${KALMEDO_BUILD_TYPE:-RelWithDebInfo}" \
  -DKALMEDO_BUILD_TESTS=OFF -DKALMEDO_BUILD_BENCH=OFF >&2
cmake --build "$sestava" -j"$(nproc)" >&2
rm -f "$sestava"/balicek/kalmedo_*.deb
(cd "$sestava" && cpack -G DEB >&2)
ls "$sestava"/balicek/kalmedo_*.deb

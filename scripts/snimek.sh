#!/usr/bin/env bash
# Draws the README's picture docs/prehled-mereni.png: the measurement overview with its chart on a
# small generated database, in a virtual X display (Xvfb) under Czech number settings, with the
# window's layout facts beside it (docs/prehled-mereni.txt), which the test SnimekPrehleduAktualni
# compares with a fresh drawing. Commit both together.
set -euo pipefail
koren="$(cd "$(dirname "$0")/.." && pwd)"
sestava="${KALMEDO_BUILD_DIR:-$koren/build}"
bash "$koren/scripts/sestav.sh"
LC_ALL=cs_CZ.UTF-8 LANG=cs_CZ.UTF-8 LANGUAGE=cs QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$sestava/docs/SnimekPrehledu" "$koren/docs/prehled-mereni.png"
echo "$koren/docs/prehled-mereni.png"
echo "$koren/docs/prehled-mereni.txt"

#!/usr/bin/env bash
# Screenshots of every overview, a cascaded chart window and the register dialogs at 1024x768 and
# 1600x1000, made under Xvfb from a small generated database, for checking by eye:
#   scripts/snimky.sh [folder]      (default: build/snimky)
# Prints every label, button or grid column that does not show its whole text.
set -euo pipefail
koren="$(cd "$(dirname "$0")/.." && pwd)"
cil="${1:-$koren/build/snimky}"
program="$koren/build/tests/snimky_obrazovek"
[ -x "$program" ] || cmake --build "$koren/build" --target snimky_obrazovek -j2
mkdir -p "$cil"
for velikost in 1024x768 1600x1000; do
  xvfb-run -a -s "-screen 0 ${velikost}x24" env QT_QPA_PLATFORM=xcb LC_ALL=cs_CZ.UTF-8 LANG=cs_CZ.UTF-8 \
    "$program" "$cil" "$velikost"
done

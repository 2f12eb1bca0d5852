#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Kalmedo need.
set -euo pipefail

BALICKY=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev qt6-translations-l10n
  libqt6sql6-ibase libfbclient2 firebird3.0-server-core firebird-dev
  libzip-dev
  zlib1g-dev
  xvfb xauth locales poppler-utils fonts-dejavu-core
  at-spi2-core python3-pyatspi dbus-bin # the screen reader's view of the program in the tests
  desktop-file-utils appstream dpkg-dev qpdf
  lintian # scripts/kontrola_balicku.sh checks the package with it
  zip unzip # the benchmark sets the backup and restore against them
  qtkeychain-qt6-dev # the desktop's secret store (backup password)
  gnome-keyring dbus-x11 # a real secret service for the secret store's tests
)

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

chybi=()
for b in "${BALICKY[@]}"; do
  dpkg-query -W -f='${Status}' "$b" 2>/dev/null | grep -q "install ok installed" || chybi+=("$b")
done
if [ ${#chybi[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${chybi[@]}"
fi

# The tests run the database tests on a Firebird server of their own as well: the server package,
# installed without questions and without starting the system service.
bash "$(dirname "$0")/fbserver.sh" instaluj

# Tests run under Czech number settings; give the system the Czech locale as well.
if ! locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$'; then
  $SUDO sed -i 's/^# *cs_CZ.UTF-8 UTF-8/cs_CZ.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^cs_CZ.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi

# The FHIR validator of the tests, at the versions tests/fhir/package-lock.json pins. Node.js and
# npm from Debian only where none is there: a machine may carry a Node.js of its own that brings npm
# (and conflicts with Debian's npm package).
if ! command -v npm >/dev/null 2>&1; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y nodejs npm
fi
(cd "$(dirname "$0")/../tests/fhir" && npm ci --no-audit --no-fund >/dev/null)

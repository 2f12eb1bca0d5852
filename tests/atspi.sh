#!/usr/bin/env bash
# Runs a test program on an accessibility bus of its own, as a desktop session has it: a private
# session bus (dbus-run-session), an X server (Xvfb) and the AT-SPI bus launcher. The program then
# starts the real Kalmedo on that display and reads it with atspi_cteni.py.
#   tests/atspi.sh PROGRAM [ARGS...]
# Ends with 77 (the test is skipped) and the reason when something the bus needs is not installed.
set -uo pipefail

chybi() {
  echo "SKIP: $1 (scripts/instaluj.sh installs it); the accessibility bus cannot be started" >&2
  exit 77
}

if [ "${1:-}" != "--uvnitr" ]; then
  command -v dbus-run-session >/dev/null || chybi "dbus-run-session (dbus-bin) is missing"
  command -v Xvfb >/dev/null || chybi "Xvfb (xvfb) is missing"
  [ -x /usr/libexec/at-spi-bus-launcher ] || chybi "at-spi-bus-launcher (at-spi2-core) is missing"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || chybi "pyatspi (python3-pyatspi) is missing"
  exec dbus-run-session -- bash "$0" --uvnitr "$@"
fi
shift

docasna="$(mktemp -d)"
uklid() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$docasna"
}
trap uklid EXIT

# A free display: the X server tells the number it took.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$docasna/displej" 2>"$docasna/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$docasna/displej" ] && break
  sleep 0.1
done
[ -s "$docasna/displej" ] || { cat "$docasna/xvfb.log" >&2; echo "SKIP: Xvfb did not start" >&2; exit 77; }
export DISPLAY=":$(head -n1 "$docasna/displej")"

# The session bus starts the AT-SPI bus launcher on the first question for its address.
adresa=""
for _ in $(seq 100); do
  adresa="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>"$docasna/spoustec.log" | tr -d ' ')"
  [ -n "$adresa" ] && break
  sleep 0.1
done
if [ -z "$adresa" ]; then
  cat "$docasna/spoustec.log" >&2
  echo "SKIP: the AT-SPI bus did not start" >&2
  exit 77
fi
# A screen reader announces itself on the bus; programs then talk to the accessibility bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
# The registry runs before any program starts, as on a desktop: a program registers with it once.
if ! dbus-send --bus="$adresa" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
  org.freedesktop.DBus.Peer.Ping >/dev/null 2>"$docasna/registr.log"; then
  cat "$docasna/registr.log" >&2
  echo "SKIP: the AT-SPI registry did not start" >&2
  exit 77
fi
export KALMEDO_ATSPI_CTENI="$(dirname "$(readlink -f "$0")")/atspi_cteni.py"
"$@"

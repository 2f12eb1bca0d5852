#!/usr/bin/env bash
# Runs a test program against a real secret store, as a desktop session has it: a private session
# bus (dbus-run-session) with gnome-keyring's secret service, its keyring in a folder of the run's
# own, created and unlocked for the run.
#   tests/klicenka.sh PROGRAM [ARGS...]
# Ends with 77 (the test is skipped) and the reason when something the store needs is not installed.
set -uo pipefail

chybi() {
  echo "SKIP: $1 (scripts/instaluj.sh installs it); the secret store cannot be started" >&2
  exit 77
}

if [ "${1:-}" != "--uvnitr" ]; then
  command -v dbus-run-session >/dev/null || chybi "dbus-run-session (dbus-bin) is missing"
  command -v gnome-keyring-daemon >/dev/null || chybi "gnome-keyring-daemon (gnome-keyring) is missing"
  exec dbus-run-session -- bash "$0" --uvnitr "$@"
fi
shift

docasna="$(mktemp -d)"
uklid() {
  [ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null
  rm -rf "$docasna"
}
trap uklid EXIT

# The keyring lives in the run's folder, never in the user's.
export XDG_DATA_HOME="$docasna/data" XDG_RUNTIME_DIR="$docasna/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# With --unlock the daemon reads the password from standard input: the login keyring is created
# with it and left unlocked.
eval "$(printf 'kalmedo-test' | gnome-keyring-daemon --unlock --components=secrets 2>"$docasna/klicenka.log")"
export GNOME_KEYRING_CONTROL
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
    org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
  sleep 0.1
done
if ! dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
  org.freedesktop.DBus.Peer.Ping >/dev/null 2>>"$docasna/klicenka.log"; then
  cat "$docasna/klicenka.log" >&2
  echo "SKIP: the secret service did not start" >&2
  exit 77
fi
"$@"

#!/usr/bin/env bash
# Checks a built Debian package of Kalmedo: its control fields, its file list and lintian's verdict
# (any error fails the check; warnings are shown). With --instaluj it
# also installs it (apt-get, as root), starts `kalmedo` offscreen with a fresh home, checks that the
# program made the user's data folder and came up with the missing-database warning, and removes
# the package again. A system that already has kalmedo installed is left alone.
set -euo pipefail
instalovat=0
if [ "${1:-}" = "--instaluj" ]; then instalovat=1; shift; fi
deb="$(readlink -f "$1")"
koren="$(cd "$(dirname "$0")/.." && pwd)"
chyby=0
chyba() { echo "CHYBA: $*" >&2; chyby=$((chyby + 1)); }

verze="$(sed -n 's/^project(Kalmedo VERSION \([0-9.]*\).*/\1/p' "$koren/CMakeLists.txt")"
arch="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "kalmedo_${verze}_${arch}.deb" ] || chyba "file name $(basename "$deb")"

pole() { dpkg-deb -f "$deb" "$1"; }
[ "$(pole Package)" = kalmedo ] || chyba "Package: $(pole Package)"
[ "$(pole Version)" = "$verze" ] || chyba "Version: $(pole Version)"
[ "$(pole Architecture)" = "$arch" ] || chyba "Architecture: $(pole Architecture)"
grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(pole Maintainer)" || chyba "Maintainer without a name and address: $(pole Maintainer)"
popis="$(pole Description)"
grep -q "Zpracování naměřených hodnot" <<<"$popis" || chyba "Description has no Czech summary"
grep -q "Kalmedo uchovává výsledky" <<<"$popis" || chyba "Description has no Czech text"
grep -q "Kalmedo keeps the results" <<<"$popis" || chyba "Description has no English text"

zavislosti="$(pole Depends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g')"
for balik in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6charts6 libqt6sql6-ibase \
    libfbclient2 firebird3.0-server-core libzip4 qt6-qpa-plugins; do
  grep -qx "$balik" <<<"$zavislosti" || chyba "Depends lacks $balik"
done
for balik in xvfb xauth poppler-utils qt6-base-dev qt6-svg-dev libqt6test6 firebird-dev desktop-file-utils \
    appstream; do
  ! grep -qx "$balik" <<<"$zavislosti" || chyba "Depends names the build or test tool $balik"
done

soubory="$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' | grep -v '/$' | sort)"
for soubor in /usr/bin/kalmedo /usr/lib/kalmedo/bin/Kalmedo /usr/lib/kalmedo/bin/instalace.ini \
    /usr/lib/kalmedo/Dlls/libmsgkit.so /usr/lib/kalmedo/Dlls/libcfgstore.so /usr/lib/kalmedo/Dlls/libnewcheck.so \
    /usr/lib/kalmedo/Dlls/libsafebox.so /usr/share/kalmedo/Napoveda/kalmedo.pdf \
    /usr/share/applications/cz.brenvik.Kalmedo.desktop /usr/share/metainfo/cz.brenvik.Kalmedo.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/cz.brenvik.Kalmedo.svg \
    /usr/share/icons/hicolor/48x48/apps/cz.brenvik.Kalmedo.png /usr/share/man/man1/kalmedo.1.gz \
    /usr/share/doc/kalmedo/copyright /usr/share/doc/kalmedo/changelog.gz; do
  grep -qx "$soubor" <<<"$soubory" || chyba "the package lacks $soubor"
done
if grep -E '/tst_|msgkit_double|Generuj' <<<"$soubory"; then chyba "the package holds test or build files"; fi
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/kalmedo$' <<<"$(dpkg-deb -c "$deb")" ||
  chyba "/usr/bin/kalmedo is not an executable owned by root"

# The changelog's newest entry is this version.
zmeny="$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/kalmedo/changelog.gz | gzip -dc | head -1)" || true
grep -q "^kalmedo ($verze) " <<<"$zmeny" || chyba "changelog does not start with version $verze: $zmeny"

if command -v lintian >/dev/null; then
  # Errors fail the check; warnings and notes are shown for whoever reads the log.
  lintian --fail-on error --display-info "$deb" || chyba "lintian found errors"
else
  chyba "lintian is not installed (scripts/instaluj.sh installs it)"
fi

if [ "$chyby" -gt 0 ]; then echo "$chyby chyb v balíčku $deb" >&2; exit 1; fi
echo "Balíček $(basename "$deb"): pole a soubory v pořádku ($(wc -l <<<"$soubory") souborů)."
[ "$instalovat" -eq 1 ] || exit 0

if [ "$(id -u)" -ne 0 ]; then echo "Instalace přeskočena: je potřeba root." >&2; exit 0; fi
if dpkg-query -W -f='${Status}' kalmedo 2>/dev/null | grep -q "install ok installed"; then
  echo "Instalace přeskočena: kalmedo už je v systému nainstalováno." >&2; exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y kalmedo >/dev/null' EXIT

domov="$(mktemp -d)"
log="$domov/kalmedo.log"
# env and the launcher both exec: the process started here is the program itself.
env -C "$domov" -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$domov" QT_QPA_PLATFORM=offscreen \
  QT_LOGGING_RULES="kalmedo.zpravy.info=true" kalmedo >"$log" 2>&1 &
pid=$!
for _ in $(seq 60); do
  grep -q "Nebyla nalezena databáze" "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 1
done
vysledek=0
grep -q "Nebyla nalezena databáze" "$log" || { cat "$log" >&2; chyba "kalmedo did not start with the warning"; vysledek=1; }
# The command line answers without a display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM kalmedo --version | grep -q "$verze" ||
  { chyba "kalmedo --version"; vysledek=1; }
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM kalmedo --help | grep -q -- "--version" ||
  { chyba "kalmedo --help"; vysledek=1; }
for slozka in Data Zalohy temp; do
  [ -d "$domov/.local/share/Brenvik/Kalmedo/$slozka" ] || { chyba "no data folder $slozka"; vysledek=1; }
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
rm -rf "$domov"
[ "$vysledek" -eq 0 ] || exit 1
echo "Balíček nainstalován, kalmedo spuštěno v datové složce uživatele."

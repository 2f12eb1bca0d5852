#!/usr/bin/env bash
# A Firebird 3 SuperServer of its own, for the tests and for trying Kalmedo with a server by hand.
#
#   fbserver.sh instaluj         installs Debian's firebird3.0-server without questions (the SYSDBA
#                                password of the system installation is preseeded) and without
#                                starting the system service
#   fbserver.sh spust SLOZKA     lays out SLOZKA (configuration, security database, data/) and starts
#                                a server on 127.0.0.1 on a free port; a second start reuses the port
#   fbserver.sh zastav SLOZKA    stops that server; nothing of it keeps running
#   fbserver.sh stav SLOZKA      tells whether it runs, and where
#
# SLOZKA keeps: port (the port), heslo (the SYSDBA password of this server, readable by its owner
# only), pid, server.log, data/ (a place for databases; any path of the machine is allowed).
# Kalmedo reaches it with db_server=127.0.0.1/PORT:/path/kalmedo.fdb and signs in as sysdba with
# the contents of heslo. The server takes SRP sign-in over an encrypted wire only.
set -euo pipefail

FB_KOREN=/usr/lib/x86_64-linux-gnu/firebird/3.0
FB_SERVER=/usr/sbin/firebird
FB_SQL_BEZPECNOSTI=/usr/share/firebird/3.0/security.sql

chyba() {
    echo "fbserver.sh: $*" >&2
    exit 1
}

nahodne_heslo() {
    # Letters and digits with one quote inside: whatever hands the password on must quote it.
    local z
    z="$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)"
    printf "%s'%s" "${z:0:8}" "${z:8}"
}

instaluj() {
    if dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
        return 0
    fi
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # The package asks for the SYSDBA password of the system server; answer it in advance.
    local heslo
    heslo="$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)"
    echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $heslo" |
        $sudo debconf-set-selections
    # The system service is not needed: keep the package's scripts from starting it.
    local politika=/usr/sbin/policy-rc.d docasna=""
    if [ ! -e "$politika" ]; then
        printf '#!/bin/sh\nexit 101\n' | $sudo tee "$politika" >/dev/null
        $sudo chmod 755 "$politika"
        docasna=1
    fi
    local rc=0
    $sudo apt-get update -qq || true
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q firebird3.0-server || rc=$?
    if [ -n "$docasna" ]; then
        $sudo rm -f "$politika"
    fi
    [ "$rc" -eq 0 ] || chyba "firebird3.0-server se nepodařilo nainstalovat"
}

# Firebird reads its configuration from the folder named by FIREBIRD; the lock and temporary files
# of this server stay in its own folder, apart from the embedded engine's.
prostredi() {
    local slozka="$1"
    export FIREBIRD="$slozka" FIREBIRD_LOCK="$slozka/zamky" FIREBIRD_TMP="$slozka/tmp"
}

bezi() {
    local slozka="$1" pid
    [ -f "$slozka/pid" ] || return 1
    pid="$(cat "$slozka/pid")"
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null &&
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$FB_SERVER" ]
}

port_odpovida() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

priprav_slozku() {
    local slozka="$1" port="$2"
    mkdir -p "$slozka/data" "$slozka/zamky" "$slozka/tmp"
    local f
    for f in plugins UDF lib firebird.msg plugins.conf fbtrace.conf; do
        ln -sfn "$FB_KOREN/$f" "$slozka/$f"
    done
    # The engine loads its character sets from $(root)/intl/fbintl and refuses a module whose real
    # path lies elsewhere: a copy, not a link.
    [ -L "$slozka/intl" ] && rm -f "$slozka/intl"
    mkdir -p "$slozka/intl"
    cp -u "$FB_KOREN/intl/libfbintl.so" "$FB_KOREN/intl/fbintl.conf" "$slozka/intl/"
    cat >"$slozka/firebird.conf" <<EOF
# Written by scripts/fbserver.sh at every start.
ServerMode = Super
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $slozka/security3.fdb
IpcName = kalmedo_fbserver_$port
RemotePipeName = kalmedo_fbserver_$port
UdfAccess = None
DatabaseAccess = Full
# Only SRP sign-in over an encrypted wire: a client that cannot encrypt is refused.
AuthServer = Srp
UserManager = Srp
WireCrypt = Required
EOF
    cat >"$slozka/databases.conf" <<EOF
security.db = $slozka/security3.fdb
EOF
    if [ ! -s "$slozka/heslo" ] || [ ! -f "$slozka/security3.fdb" ]; then
        rm -f "$slozka/security3.fdb"
        (umask 077 && nahodne_heslo >"$slozka/heslo")
        local sql
        sql="$(mktemp)"
        printf "create or alter user sysdba password '%s';\n" "$(sed "s/'/''/g" "$slozka/heslo")" >"$sql"
        (
            prostredi "$slozka"
            export LANG=C
            echo "create database '$slozka/security3.fdb';" | isql-fb -q
            isql-fb -q -user SYSDBA -i "$FB_SQL_BEZPECNOSTI" "$slozka/security3.fdb"
            isql-fb -q -user SYSDBA -i "$sql" "$slozka/security3.fdb"
        ) >>"$slozka/server.log" 2>&1 || {
            rm -f "$sql"
            chyba "bezpečnostní databázi se nepodařilo vytvořit (viz $slozka/server.log)"
        }
        rm -f "$sql"
    fi
}

volny_port() {
    local p i
    for i in $(seq 1 50); do
        p=$((20000 + RANDOM % 40000))
        port_odpovida "$p" || {
            echo "$p"
            return 0
        }
    done
    chyba "nenašel se volný port"
}

spust() {
    local slozka="$1"
    [ -x "$FB_SERVER" ] && [ -f "$FB_SQL_BEZPECNOSTI" ] ||
        chyba "firebird3.0-server není nainstalován; spusťte scripts/instaluj.sh nebo '$0 instaluj'"
    mkdir -p "$slozka"
    slozka="$(cd "$slozka" && pwd)"
    if bezi "$slozka"; then
        echo "Server už běží: 127.0.0.1/$(cat "$slozka/port") (pid $(cat "$slozka/pid"))"
        return 0
    fi
    local pevny="" pokus port
    [ -s "$slozka/port" ] && pevny="$(cat "$slozka/port")"
    for pokus in 1 2 3 4 5; do
        port="${pevny:-$(volny_port)}"
        priprav_slozku "$slozka" "$port"
        (
            prostredi "$slozka"
            cd "$slozka"
            export LC_ALL=C
            exec setsid "$FB_SERVER" </dev/null >>"$slozka/server.log" 2>&1
        ) &
        echo $! >"$slozka/pid"
        local i
        for i in $(seq 1 100); do
            bezi "$slozka" || break
            if port_odpovida "$port"; then
                echo "$port" >"$slozka/port"
                echo "Server běží: 127.0.0.1/$port (pid $(cat "$slozka/pid")), heslo SYSDBA v $slozka/heslo"
                return 0
            fi
            sleep 0.1
        done
        zastav "$slozka" >/dev/null
        [ -z "$pevny" ] || chyba "server nenaběhl na portu $pevny (viz $slozka/server.log)"
    done
    chyba "server nenaběhl (viz $slozka/server.log)"
}

zastav() {
    local slozka="$1"
    [ -d "$slozka" ] || return 0
    if [ -f "$slozka/pid" ]; then
        local pid i
        pid="$(cat "$slozka/pid")"
        if bezi "$slozka"; then
            kill -TERM "$pid" 2>/dev/null || true
            for i in $(seq 1 100); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            if kill -0 "$pid" 2>/dev/null; then
                kill -KILL "$pid" 2>/dev/null || true
            fi
        fi
        rm -f "$slozka/pid"
    fi
    echo "Server zastaven."
}

stav() {
    local slozka="$1"
    if bezi "$slozka"; then
        echo "Běží: 127.0.0.1/$(cat "$slozka/port") (pid $(cat "$slozka/pid"))"
    else
        echo "Neběží."
        return 1
    fi
}

prikaz="${1:-}"
case "$prikaz" in
instaluj) instaluj ;;
spust | zastav | stav)
    [ $# -eq 2 ] || chyba "použití: $0 $prikaz SLOZKA"
    "$prikaz" "$2"
    ;;
*)
    echo "použití: $0 instaluj | spust SLOZKA | zastav SLOZKA | stav SLOZKA" >&2
    exit 2
    ;;
esac

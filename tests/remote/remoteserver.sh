# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the browser test and bench/http: starts a remote-control server
# on 127.0.0.1:PORT and waits until it answers.
#
#     start_remote_server PROGRAM PORT WORKDIR [LOG]
#
# PROGRAM is either the tray program `zol`, started in fresh settings under
# WORKDIR with the server switched on (web_auto, web_port; user "zol",
# password $ZOL_WEB_PASS as stored, scrambled: a password the user chose, as
# the default one would be replaced at the start), on the offscreen platform;
# or a program started as "PROGRAM PORT [DOCDIR]" (tests/remote/testhost.cpp).
# Both answer also to the host names in ZOL_WEB_HOSTS (the setting web_hosts)
# and take the password ZOL_WEB_PASS, exported here for the callers.
# Sets SERVER_PID. The caller ends it (kill "$SERVER_PID").
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/trayready.sh"
export ZOL_WEB_PASS=${ZOL_WEB_PASS:-kelp-chosen}
start_remote_server() {
    local program=$1 port=$2 work=$3 log=${4:-$3/server.log} i
    if [[ "$(basename "$program")" = zol* ]]; then
        mkdir -p "$work/config/Brondel" "$work/data" "$work/run"
        chmod 700 "$work/run"
        local scramble='import sys; print("".join(chr(ord(c) ^ 0x13) for c in sys.argv[1]))'
        local conf=$work/config/Brondel/ZOL.conf first
        # The first run writes every setting with its default when it is
        # ended, once it takes SIGTERM as its exit.
        XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" \
            QT_QPA_PLATFORM=offscreen "$program" > "$log.first" 2>&1 &
        first=$!
        trayready "$first" || { cat "$log.first"; echo "zol did not start"; return 1; }
        kill "$first"
        wait "$first" 2>/dev/null || true
        [ -f "$conf" ] || { cat "$log.first"; echo "zol wrote no settings"; return 1; }
        sed -i -e '/^web_\(auto\|port\|user\|pass\|hosts\)=/d' "$conf"
        {
            echo "web_auto=1"
            echo "web_hosts=${ZOL_WEB_HOSTS:-}"
            echo "web_port=$port"
            echo "web_user=$(/usr/bin/python3 -c "$scramble" zol)"
            echo "web_pass=$(/usr/bin/python3 -c "$scramble" "$ZOL_WEB_PASS")"
        } >> "$conf"
        XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" \
            QT_QPA_PLATFORM=offscreen "$program" > "$log" 2>&1 &
    else
        "$program" "$port" "$work/wwwroot" > "$log" 2>&1 &
    fi
    SERVER_PID=$!
    for i in $(seq 300); do
        curl -s -o /dev/null "http://127.0.0.1:$port/" && return 0
        sleep 0.1
    done
    cat "$log"
    echo "no server answers on port $port"
    return 1
}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmark (not a test): system calls per request of the remote-control
# server against lighttpd's, over one keep-alive connection.
#
#     bench/http/syscalls.sh [SERVER] [SECONDS]
#
# Starts the servers as bench/http/run.sh does (SERVER, default build/zol;
# lighttpd with Basic, Digest and, with the tray program's certificate, TLS
# 1.3 through mod_openssl), then counts each server's system calls with
# strace -c -f while one connection sends keep-alive GET / for SECONDS
# (default 2): Basic through wrk, Digest through digestclient.c, HTTPS with
# Basic through wrk. Printed for each: the calls per answered request, the
# largest kinds first, ours and lighttpd's. strace slows both servers alike;
# the counts, not the times, are what it measures. Everything stays on
# 127.0.0.1 and stops by itself.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
server=$(realpath "${1:-$top/build/zol}")
seconds=${2:-2}
for tool in wrk lighttpd curl openssl cc strace; do
    command -v "$tool" > /dev/null || { echo "$tool is missing"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
freeport() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
waitfor() { for _ in $(seq 100); do curl -sk -o /dev/null "$1" && return 0; sleep 0.1; done; return 1; }

ours=$(freeport)
. "$top/tests/remote/remoteserver.sh"
start_remote_server "$server" "$ours" "$work"
pids+=("$SERVER_PID")
mkdir -p "$work/www"
curl -s -u "zol:$ZOL_WEB_PASS" --basic -o "$work/www/index.html" "http://127.0.0.1:$ours/"
echo "zol:$ZOL_WEB_PASS" > "$work/users"

# lighttpd on PORT with METHOD ("basic" or "digest"), TLS when "tls" follows;
# its pid in LIGHTTPD_PID.
start_lighttpd() {
    local port=$1 method=$2 tls=${3:-} name=lighttpd-$1
    cat > "$work/$name.conf" <<CONF
server.document-root = "$work/www"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$work/$name-error.log"
server.max-keep-alive-requests = 100
server.max-keep-alive-idle = 10
server.modules = ("mod_auth", "mod_authn_file"${tls:+, \"mod_openssl\"})
index-file.names = ("index.html")
mimetype.assign = (".html" => "text/html")
auth.backend = "plain"
auth.backend.plain.userfile = "$work/users"
auth.require = ("/" => ("method" => "$method", "realm" => "Quellwatt", "require" => "valid-user"))
CONF
    [ -z "$tls" ] || cat >> "$work/$name.conf" <<CONF
ssl.engine = "enable"
ssl.pemfile = "$work/config/Brondel/remote-tls.pem"
ssl.openssl.ssl-conf-cmd = ("MinProtocol" => "TLSv1.3")
CONF
    lighttpd -D -f "$work/$name.conf" > "$work/$name.log" 2>&1 &
    LIGHTTPD_PID=$!
    pids+=("$LIGHTTPD_PID")
    local scheme=http; [ -z "$tls" ] || scheme=https
    waitfor "$scheme://127.0.0.1:$port/" || { cat "$work/$name-error.log"; exit 1; }
}
basic=$(freeport); start_lighttpd "$basic" basic; basic_pid=$LIGHTTPD_PID
digest=$(freeport); start_lighttpd "$digest" digest; digest_pid=$LIGHTTPD_PID
tls=
if [ -f "$work/config/Brondel/remote-tls.pem" ]; then
    tls=$(freeport); start_lighttpd "$tls" basic tls; tls_pid=$LIGHTTPD_PID
fi
cc -O2 -o "$work/digestclient" "$top/bench/http/digestclient.c" -lcrypto -lpthread

auth="Authorization: Basic $(printf "zol:%s" "$ZOL_WEB_PASS" | base64)"
export OPENSSL_CONF=/dev/null
# Requests answered by one run of KIND (basic, digest, https) against PORT.
load() {
    local kind=$1 port=$2 line nonce opaque
    case $kind in
    digest)
        line=$(curl -s -D - -o /dev/null "http://127.0.0.1:$port/" | tr -d '\r' | grep -i '^WWW-Authenticate: Digest')
        nonce=$(sed -n 's/.*nonce="\([^"]*\)".*/\1/p' <<< "$line")
        opaque=$(sed -n 's/.*opaque="\([^"]*\)".*/\1/p' <<< "$line")
        "$work/digestclient" "$port" 1 1 "$seconds" "$ZOL_WEB_PASS" "$nonce" "${opaque:--}" |
            awk -v s="$seconds" '{printf "%.0f\n", $1 * s}'
        ;;
    *)
        local scheme=http
        [ "$kind" = https ] && scheme=https
        wrk -t1 -c1 -d"${seconds}s" -H "$auth" "$scheme://127.0.0.1:$port/" | awk '/requests in/ {print $1}'
        ;;
    esac
}
# "calls-per-request  name:calls-per-request ..." of PID under KIND's load on PORT.
count() {
    local kind=$1 port=$2 pid=$3 requests
    strace -c -f -q -o "$work/strace.out" -p "$pid" &
    local tracer=$!
    sleep 0.5
    requests=$(load "$kind" "$port")
    kill -INT "$tracer"
    wait "$tracer" 2>/dev/null || true
    awk -v r="$requests" '$1 ~ /^[0-9.]+$/ && NF >= 5 && $NF != "total" { print $NF, $4 / r }' "$work/strace.out" |
        sort -k2,2 -gr | awk -v r="$requests" '
            { total += $2; if ($2 >= 0.01 && n++ < 8) kinds = kinds sprintf(" %s %.2f", $1, $2) }
            END { printf "%6.2f %s   (%d requests)\n", total, kinds, r }'
}
printf '%-8s %-10s %s\n' load server 'system calls per request: all, then by kind'
for kind in basic digest https; do
    case $kind in
    basic) theirs=$basic; their_pid=$basic_pid ;;
    digest) theirs=$digest; their_pid=$digest_pid ;;
    https) [ -n "$tls" ] || continue; theirs=$tls; their_pid=$tls_pid ;;
    esac
    printf '%-8s %-10s %s\n' "$kind" quellwatt "$(count "$kind" "$ours" "$SERVER_PID")"
    printf '%-8s %-10s %s\n' "$kind" lighttpd "$(count "$kind" "$theirs" "$their_pid")"
done

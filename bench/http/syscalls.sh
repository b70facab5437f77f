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
tools="wrk lighttpd curl openssl cc strace"
. "$top/bench/http/servers.sh"

basic=$(freeport); start_lighttpd "$basic" basic; basic_pid=$LIGHTTPD_PID
digest=$(freeport); start_lighttpd "$digest" digest; digest_pid=$LIGHTTPD_PID
tls=
if [ -f "$work/config/Brondel/remote-tls.pem" ]; then
    tls=$(freeport); start_lighttpd "$tls" basic "$work/config/Brondel/remote-tls.pem"; tls_pid=$LIGHTTPD_PID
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

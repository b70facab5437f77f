#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmark (not a test): the remote-control server against lighttpd.
#
#     bench/http/run.sh [SERVER] [SECONDS]
#
# SERVER is the tray program (default: build/zol, started in fresh settings
# with its server switched on) or the test host build/remote_testhost (see
# tests/remote/remoteserver.sh). Beside it lighttpd serves the same page, fetched from
# SERVER, behind its own mod_auth Basic login on another loopback port, and
# behind a Digest login on a third. wrk sends keep-alive GET / with Basic
# credentials over 1 and over 100 connections, SECONDS (default 5) per run,
# both servers in the same run; printed: requests per second and
# 99th-percentile latency, and the ratios. Then the same with Digest
# credentials over 1, 10, 100 and 1000 connections, sent by digestclient.c
# (built here; qop "auth", one request in flight per connection as wrk
# sends them, every ten connections on one nonce as a browser's share one),
# to both servers alike: wrk's Lua MD5 cost more than either server's
# answer, so with it the client was measured. Printed: requests per second,
# the 50th and 99th-percentile latency, the share of answers that were not
# 200 (a count refused as stale, for one), and at the end the ratios, one
# line each:
#     digest <connections> ratio <requests/s ratio> <p99 ratio>
# The 1000-connection row measures both servers past their cap of 256 open
# connections, not 1000 served at once: lighttpd leaves the clients beyond
# it waiting in its listen backlog until one of its 256 closes, while ours
# takes each newcomer at once and closes the connection idle longest to
# make room (its defence against a flood of idle connections, kept on
# purpose), so there part of every client's time goes to reconnecting and
# sending its request anew. Its ratio is what that defence costs when more
# busy clients come than the cap, not the cost of an answer.
# Between the two, the memory an open connection costs (connmem.py: 250
# keep-alive connections that have sent one Basic request each, held open;
# resident growth divided by 250), ours and lighttpd's; its ratio is the
# last line:
#     memory 250 ratio <KiB ratio>
# Then HTTPS (with the tray program, whose certificate lighttpd's
# mod_openssl serves too): keep-alive GET / with Basic credentials over 1
# and 100 connections, new connections per second with full TLS 1.3
# handshakes (openssl s_time -new, 8 at once), and the memory an open TLS
# connection costs; their ratios are the last lines:
#     https <connections> ratio <requests/s ratio> <p99 ratio>
#     handshakes ratio <per-second ratio>
#     memory-tls 250 ratio <KiB ratio>
# Everything stays on 127.0.0.1 and stops by itself.
#
# Every connection is closed after its 100th request, so over 100
# connections wrk reconnects all the time; the listen backlog (the system's
# largest) lets those reconnects in at once.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
server=$(realpath "${1:-$top/build/zol}")
seconds=${2:-5}
tools="wrk lighttpd curl openssl cc"
. "$top/bench/http/servers.sh"

theirs=$(freeport)
start_lighttpd "$theirs" basic
theirs_pid=$LIGHTTPD_PID
# Our server keeps 256 connections open at most (HttpServer::maxClients), so
# at 1000 connections lighttpd is given the same cap (its own default is higher):
# both serve 256 at once, lighttpd keeping the others waiting in its backlog
# where ours closes the one idle longest to make room.
digest=$(freeport)
start_lighttpd "$digest" digest "" "server.max-connections = 256"

cc -O2 -o "$work/digestclient" "$top/bench/http/digestclient.c" -lcrypto -lpthread

auth="Authorization: Basic $(printf "zol:%s" "$ZOL_WEB_PASS" | base64)"
# "requests/s p99-in-ms" of one wrk run (SCHEME http or https).
measure() {
    local port=$1 connections=$2 threads=$3 scheme=${4:-http}
    wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency -H "$auth" "$scheme://127.0.0.1:$port/" > "$work/wrk.out"
    local rps p99
    rps=$(awk '/^Requests\/sec:/ {print $2}' "$work/wrk.out")
    p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us$/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms$/,"",v)} else if (v ~ /s$/) {sub(/s$/,"",v); v*=1000}; print v}' "$work/wrk.out")
    grep -q 'Non-2xx' "$work/wrk.out" && { echo "non-2xx answers on port $port:" >&2; cat "$work/wrk.out" >&2; }
    echo "$rps $p99"
}

printf '%-12s %-10s %14s %12s\n' connections server 'requests/s' 'p99 ms'
for setup in "1 1" "100 4"; do
    set -- $setup
    read -r our_rps our_p99 < <(measure "$ours" "$1" "$2")
    read -r their_rps their_p99 < <(measure "$theirs" "$1" "$2")
    printf '%-12s %-10s %14s %12s\n' "$1" quellwatt "$our_rps" "$our_p99"
    printf '%-12s %-10s %14s %12s\n' "$1" lighttpd "$their_rps" "$their_p99"
    awk -v a="$our_rps" -v b="$their_rps" -v c="$our_p99" -v d="$their_p99" -v n="$1" \
        'BEGIN {printf "%-12s %-10s %14.2f %12.2f\n", n, "ratio", a / b, c / d}'
done
echo "(ratio: quellwatt / lighttpd; above 1 is better for requests/s, below 1 for p99)"

# Memory per open connection: resident growth with $held keep-alive
# connections open that have sent one request each, divided by their count.
held=250
our_kib=$(/usr/bin/python3 "$top/bench/http/connmem.py" "$SERVER_PID" "$ours" "$held" "$auth")
their_kib=$(/usr/bin/python3 "$top/bench/http/connmem.py" "$theirs_pid" "$theirs" "$held" "$auth")
printf '\n%-12s %-10s %14s\n' connections server 'KiB each'
printf '%-12s %-10s %14s\n' "$held" quellwatt "$our_kib" "$held" lighttpd "$their_kib"
memory_ratio=$(awk -v a="$our_kib" -v b="$their_kib" 'BEGIN {printf "%.2f", a / b}')
printf '%-12s %-10s %14s\n' "$held" ratio "$memory_ratio"
echo "(ratio: quellwatt / lighttpd; below 1 is better)"

# "nonce opaque" of COUNT fresh Digest challenges of the server on PORT
# ("-" for no opaque).
challenges() {
    local port=$1 count=$2 line nonce opaque
    for _ in $(seq "$count"); do
        line=$(curl -s -D - -o /dev/null "http://127.0.0.1:$port/" | tr -d '\r' | grep -i '^WWW-Authenticate: Digest')
        nonce=$(sed -n 's/.*nonce="\([^"]*\)".*/\1/p' <<< "$line")
        opaque=$(sed -n 's/.*opaque="\([^"]*\)".*/\1/p' <<< "$line")
        [ -n "$nonce" ] || { echo "no Digest challenge from port $port" >&2; exit 1; }
        printf '%s %s ' "$nonce" "${opaque:--}"
    done
}
# "requests/s p50-in-ms p99-in-ms refused-%" of one run with Digest
# credentials: a nonce for every ten connections.
measure_digest() {
    local port=$1 connections=$2 threads=$3
    # shellcheck disable=SC2046 # one argument per nonce and opaque
    "$work/digestclient" "$port" "$connections" "$threads" "$seconds" "$ZOL_WEB_PASS" \
        $(challenges "$port" $(((connections + 9) / 10)))
}

printf '\n%-8s %-12s %-10s %14s %10s %10s %10s\n' '' connections server 'requests/s' 'p50 ms' 'p99 ms' 'not 200 %'
ratios=()
for setup in "1 1" "10 1" "100 4" "1000 4"; do
    set -- $setup
    read -r our_rps our_p50 our_p99 our_bad < <(measure_digest "$ours" "$1" "$2")
    read -r their_rps their_p50 their_p99 their_bad < <(measure_digest "$digest" "$1" "$2")
    printf '%-8s %-12s %-10s %14s %10s %10s %10s\n' digest "$1" quellwatt "$our_rps" "$our_p50" "$our_p99" "$our_bad"
    printf '%-8s %-12s %-10s %14s %10s %10s %10s\n' digest "$1" lighttpd "$their_rps" "$their_p50" "$their_p99" "$their_bad"
    ratios+=("$(awk -v a="$our_rps" -v b="$their_rps" -v c="$our_p99" -v d="$their_p99" -v n="$1" \
        'BEGIN {printf "digest %s ratio %.2f %.2f", n, a / b, c / d}')")
done

# HTTPS: lighttpd's mod_openssl with our server's own key and certificate
# (ECDSA P-256), TLS 1.3 only; the clients (wrk, openssl s_time, Python's
# ssl) negotiate TLS 1.3 with ours too. They use OpenSSL's own defaults
# (OPENSSL_CONF=/dev/null: X25519 for the key exchange, as browsers), not
# whatever this machine's system-wide OpenSSL settings prefer.
pem=$work/config/Brondel/remote-tls.pem
tls_ratios=()
if [ -f "$pem" ]; then
    tls=$(freeport)
    start_lighttpd "$tls" basic "$pem"
    tls_pid=$LIGHTTPD_PID
    export OPENSSL_CONF=/dev/null
    # "protocol key-exchange signature" of a handshake with PORT.
    handshake() {
        echo | openssl s_client -connect "127.0.0.1:$1" 2>/dev/null | tr -d '\r' | awk '
            /^New, / {p = $2; sub(/,$/, "", p)} /^Server Temp Key:/ {k = $4; sub(/,$/, "", k)}
            /^Peer signature type:/ {s = $4} /^Server public key is/ {b = $5}
            END {printf "%s %s %s-%s\n", p, k, s, b}'
    }
    # The memory first, before any TLS traffic has grown either server's heap
    # (what a later connection takes from it does not show in the resident size).
    our_tls_kib=$(/usr/bin/python3 "$top/bench/http/connmem.py" "$SERVER_PID" "$ours" "$held" "$auth" tls)
    their_tls_kib=$(/usr/bin/python3 "$top/bench/http/connmem.py" "$tls_pid" "$tls" "$held" "$auth" tls)
    tls_memory="$(awk -v a="$our_tls_kib" -v b="$their_tls_kib" -v n="$held" \
        'BEGIN {printf "memory-tls %s ratio %.2f", n, (b > 0 ? a / b : 0)}')"
    printf '\n%-12s %-10s %s\n' https server 'protocol, key exchange, signature'
    printf '%-12s %-10s %s\n' '' quellwatt "$(handshake "$ours")" '' lighttpd "$(handshake "$tls")"
    printf '\n%-12s %-10s %14s %12s\n' https server 'requests/s' 'p99 ms'
    for setup in "1 1" "100 4"; do
        set -- $setup
        read -r our_rps our_p99 < <(measure "$ours" "$1" "$2" https)
        read -r their_rps their_p99 < <(measure "$tls" "$1" "$2" https)
        printf '%-12s %-10s %14s %12s\n' "$1" quellwatt "$our_rps" "$our_p99" "$1" lighttpd "$their_rps" "$their_p99"
        tls_ratios+=("$(awk -v a="$our_rps" -v b="$their_rps" -v c="$our_p99" -v d="$their_p99" -v n="$1" \
            'BEGIN {printf "https %s ratio %.2f %.2f", n, a / b, c / d}')")
    done
    # New connections per second, each a full handshake (no session
    # resumption) and closed: $clients openssl s_time at once.
    clients=8
    handshakes() {
        local port=$1 i
        for i in $(seq "$clients"); do
            openssl s_time -connect "127.0.0.1:$port" -new -tls1_3 -time "$seconds" 2>/dev/null |
                awk '/real seconds/ {print $1}' &
        done | awk -v s="$seconds" '{n += $1} END {printf "%.0f\n", n / s}'
    }
    our_hs=$(handshakes "$ours")
    their_hs=$(handshakes "$tls")
    printf '\n%-12s %-10s %14s\n' handshakes server 'per second'
    printf '%-12s %-10s %14s\n' "$clients" quellwatt "$our_hs" "$clients" lighttpd "$their_hs"
    tls_ratios+=("$(awk -v a="$our_hs" -v b="$their_hs" 'BEGIN {printf "handshakes ratio %.2f", a / b}')")
    printf '\n%-12s %-10s %14s\n' 'tls conns' server 'KiB each'
    printf '%-12s %-10s %14s\n' "$held" quellwatt "$our_tls_kib" "$held" lighttpd "$their_tls_kib"
    tls_ratios+=("$tls_memory")
    unset OPENSSL_CONF
else
    echo "no TLS certificate in $work/config/Brondel: HTTPS measured with the tray program only"
fi

printf '%s\n' "${ratios[@]}"
echo "memory $held ratio $memory_ratio"
[ ${#tls_ratios[@]} -eq 0 ] || printf '%s\n' "${tls_ratios[@]}"

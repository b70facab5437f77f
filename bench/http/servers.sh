# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benches of this folder (run.sh, syscalls.sh): the servers
# they compare, on 127.0.0.1, stopped when the bench exits.
#
# Needs $top (the tree), $server (the tray program or the test host) and
# $tools (the commands the bench runs). Sets $work (a folder removed at exit),
# $pids (processes stopped at exit), $ours (our server's port; its pid in
# $SERVER_PID, its password in $ZOL_WEB_PASS), $work/www/index.html (our menu
# page, for lighttpd to serve) and $work/users (lighttpd's user file); defines
# freeport and start_lighttpd.
for tool in $tools; do
    command -v "$tool" > /dev/null || { echo "$tool is missing (scripts/packages-tests.txt lists it)"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
freeport() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

ours=$(freeport)
. "$top/tests/remote/remoteserver.sh"
start_remote_server "$server" "$ours" "$work"
pids+=("$SERVER_PID")
mkdir -p "$work/www"
curl -s -u "zol:$ZOL_WEB_PASS" --basic -o "$work/www/index.html" "http://127.0.0.1:$ours/"
grep -q 'Quellwatt remote menu' "$work/www/index.html" || { echo "no menu page from $server"; exit 1; }
echo "zol:$ZOL_WEB_PASS" > "$work/users"

# lighttpd on PORT behind a METHOD ("basic" or "digest") login, like ours:
# one process, 100 requests per connection, 10 s idle time-out. Over TLS 1.3
# with the key and certificate in PEM when given (""), with EXTRA (one more
# configuration line) when given. Its pid in LIGHTTPD_PID, once it serves
# the page to the login.
start_lighttpd() {
    local port=$1 method=$2 pem=${3:-} extra=${4:-} name=lighttpd-$1 scheme=http
    cat > "$work/$name.conf" <<CONF
server.document-root = "$work/www"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$work/$name-error.log"
server.max-keep-alive-requests = 100
server.max-keep-alive-idle = 10
server.modules = ("mod_auth", "mod_authn_file"${pem:+, \"mod_openssl\"})
index-file.names = ("index.html")
mimetype.assign = (".html" => "text/html")
auth.backend = "plain"
auth.backend.plain.userfile = "$work/users"
auth.require = ("/" => ("method" => "$method", "realm" => "Quellwatt", "require" => "valid-user"))
$extra
CONF
    if [ -n "$pem" ]; then
        scheme=https
        cat >> "$work/$name.conf" <<CONF
ssl.engine = "enable"
ssl.pemfile = "$pem"
ssl.openssl.ssl-conf-cmd = ("MinProtocol" => "TLSv1.3")
CONF
    fi
    lighttpd -D -f "$work/$name.conf" > "$work/$name.log" 2>&1 &
    LIGHTTPD_PID=$!
    pids+=("$LIGHTTPD_PID")
    for _ in $(seq 100); do curl -sk -o /dev/null "$scheme://127.0.0.1:$port/" && break; sleep 0.1; done
    [ "$(curl -sk -o /dev/null -w '%{http_code}' "--$method" -u "zol:$ZOL_WEB_PASS" "$scheme://127.0.0.1:$port/")" = 200 ] ||
        { cat "$work/$name-error.log"; echo "lighttpd does not serve the page on $scheme://127.0.0.1:$port/ ($method)"; exit 1; }
}

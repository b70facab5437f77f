#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Attacks on the remote-control server, with what they cost it (not a test).

    bench/http/attack.py [TESTHOST] [--only NAME,...]
    bench/http/attack.py --port PORT --pid PID [--only NAME,...]

TESTHOST is build/remote_testhost (tests/remote/testhost.cpp); it is started
on a free loopback port with a document folder holding a 1 MB file and TLS
beside plain HTTP (a key and certificate made in a folder of its own), and
ended at the end. With --port and --pid the attacks go to a server already
running on 127.0.0.1:PORT as process PID instead, such as the tray program
started by tests/remote/remoteserver.sh (its document folder has no file, so
"ranges" gets a 404 there). Each attack prints what the server answered and, where
memory is the point, the server's resident memory (VmRSS) before, at the
worst moment and after its connections closed. Attacks:

  headers    40 connections sending 3 MB each of one-byte header lines
  fullheads  256 connections (the most the server keeps) each holding a head
             just under its limits, then closing
  slowloris  1,100 connections sending a request head a byte a second, with
             the server's open-file limit at 1,024; meanwhile a real client
             asks for the menu every second
  inject     a CR inside the request line; an over-long request line
             followed by the credentials
  replay     one Digest header sent twice
  ranges     16 ranges of the whole file
  crosssite  a command with "Sec-Fetch-Site: cross-site"
  rebind     a command under a host name rebound to this machine, with the
             right password and a wrong one
  navigate   a command as a browser's navigation that says nothing of where
             it came from
  guess      wrong Basic passwords for 10 s over 8 keep-alive connections,
             64 requests in flight on each; then the right password
  addresses  five wrong passwords from each of 6,000 loopback addresses,
             more than the server keeps in its table
  reopen     2,000 connections opened and closed one after another (half of
             them after a request, a quarter after half a head), then 200
             open at once, closed together
  amplify    96 connections each pipelining 100 requests without credentials
             whose request line is 65,000 bytes of 0xE0 (--line sets the
             length), each reading its answers once its requests are sent;
             the server's memory and CPU time, and how long a real client
             waits for the menu meanwhile
  slowreader 10 connections pipelining the same 100 requests while reading
             64 KiB a second each, for 20 s at most
  sizes      the answer to one such request, and to one whose request line
             is 8,000 bytes (just under the limit); the byte counts can be
             compared with another server's (--pid is then only needed for
             the quiet count after it)
  tlsstall   a TLS handshake begun and left: a record header alone, and a
             whole ClientHello with nothing after it
  tlshuge    a handshake record claiming 65,535 bytes, and a ClientHello
             claiming 1 MB sent as 64 records
  tlsplain   an HTTP request sent outside the records after a finished
             handshake, and plain HTTP on the same port
  tlsflood   1,000 connections that send nothing, then 1,000 that stall
             after a ClientHello; meanwhile a real client asks for the menu
             over HTTPS
  tlscrosssite  API POSTs over HTTPS from another site (by Origin, by
             Sec-Fetch-Site), by a form, and from the page itself

After each attack, once the server holds no connection, its wake-ups
(voluntary context switches of all its threads) are counted for 12 s: the
server sweeps its connections only while one is open (and once more to give
their memory back), so with none left it should not wake at all.

Only the standard library; everything stays on 127.0.0.1.
"""
import argparse
import base64
import hashlib
import os
import re
import resource
import select
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

HOST = b"Host: 127.0.0.1\r\n"
# The Host line and the right credentials, in every request that is no attack on them.
# The password of tests/remote/remoteserver.sh's server, else the test host's default.
PASSWORD = os.environ.get("ZOL_WEB_PASS", "kelp").encode()
BASIC = HOST + b"Authorization: Basic " + base64.b64encode(b"zol:" + PASSWORD) + b"\r\n"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def connect(port, timeout=10):
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    return s


def open_nonblocking(port):
    """A connection on its way, without waiting for it; None when no more can be opened."""
    try:
        s = socket.socket()
        s.setblocking(False)
        s.connect_ex(("127.0.0.1", port))
        return s
    except OSError:
        return None


def exchange(port, data, timeout=10):
    """Sends data, returns everything answered until the server closes or goes quiet."""
    with connect(port, timeout) as s:
        try:
            s.sendall(data)
        except OSError:
            pass
        out = b""
        s.settimeout(1.0)
        while True:
            try:
                chunk = s.recv(65536)
            except (socket.timeout, ConnectionResetError):
                break
            if not chunk:
                break
            out += chunk
        return out


def status_line(answer):
    return answer.split(b"\r\n", 1)[0].decode("latin-1") if answer else "(nothing, or the connection closed)"


def tls_context():
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    ctx.check_hostname = False
    ctx.verify_mode = ssl.CERT_NONE
    return ctx


def read_to_end(s):
    data = b""
    while True:
        chunk = s.recv(65536)
        if not chunk:
            return data
        data += chunk


def menu_latency_ms(port, tls=False):
    """How long the menu page takes, and whether it came (over TLS with `tls`)."""
    t = time.monotonic()
    try:
        raw = connect(port, timeout=5)
        with tls_context().wrap_socket(raw) if tls else raw as s:
            s.sendall(b"GET / HTTP/1.1\r\n" + BASIC + b"Connection: close\r\n\r\n")
            ok = read_to_end(s).startswith(b"HTTP/1.1 200")
    except OSError:  # ssl.SSLError is one
        ok = False
    return (time.monotonic() - t) * 1000, ok


def attack_headers(port, pid):
    before = rss_kb(pid)
    conns = [connect(port) for _ in range(40)]
    for c in conns:
        c.setblocking(False)
        c.send(b"GET / HTTP/1.1\r\n")
    chunk = b"a\r\n" * 21845  # 64 KiB
    sent = [0] * len(conns)
    target = 3 * 1024 * 1024
    worst = before
    refused = 0
    while any(s < target for s in sent):
        progress = False
        for i, c in enumerate(conns):
            if sent[i] >= target:
                continue
            try:
                sent[i] += c.send(chunk)
                progress = True
            except BlockingIOError:
                pass
            except OSError:
                sent[i] = target  # the server closed it
                refused += 1
        worst = max(worst, rss_kb(pid))
        if not progress:
            time.sleep(0.01)
    answers = []
    for c in conns:
        c.setblocking(True)
        c.settimeout(2)
        try:
            answers.append(status_line(c.recv(200)))
        except OSError:
            answers.append("(closed)")
    worst = max(worst, rss_kb(pid))
    for c in conns:
        c.close()
    time.sleep(1.5)
    after = rss_kb(pid)
    print(f"headers: answers {sorted(set(answers))}; VmRSS {before} kB before, {worst} kB at worst, "
          f"{after} kB after the 40 connections closed")


def attack_fullheads(port, pid):
    before = rss_kb(pid)
    line = b"X: " + b"x" * 1200 + b"\r\n"
    conns = []
    for _ in range(256):
        c = connect(port)
        c.sendall(b"GET / HTTP/1.1\r\n" + line * 99 + b"Y: " + b"y" * 60000)
        conns.append(c)
    time.sleep(2)
    held = rss_kb(pid)
    for c in conns:
        c.close()
    time.sleep(6)  # the next idle sweep hands the freed memory back
    print(f"fullheads: VmRSS {before} kB before, {held} kB while 256 connections hold 180 kB heads, "
          f"{rss_kb(pid)} kB after they closed")


def attack_slowloris(port, pid):
    head = b"GET /command/lockworkstation HTTP/1.1\r\n" + BASIC + b"X: y\r\n"
    conns = []
    for _ in range(1100):
        s = open_nonblocking(port)
        if not s:
            break
        conns.append(s)
    time.sleep(0.5)
    worst = 0
    served = 0
    tries = 0
    start = time.monotonic()
    for second in range(20):
        for s in conns:
            try:
                s.send(head[second:second + 1])
            except OSError:
                pass
        ms, ok = menu_latency_ms(port)
        tries += 1
        served += ok
        worst = max(worst, ms)
        time.sleep(max(0.0, start + second + 1 - time.monotonic()))
    # Which slow connections the server has closed by now.
    poller = select.poll()
    for s in conns:
        poller.register(s, select.POLLIN)
    readable = {fd for fd, _ in poller.poll(0)}
    closed = 0
    for s in (s for s in conns if s.fileno() in readable):
        try:
            if s.recv(1) == b"":
                closed += 1
        except OSError:
            closed += 1
    for s in conns:
        s.close()
    print(f"slowloris: a real client served {served} of {tries} times, slowest {worst:.0f} ms; "
          f"after 20 s {closed} of {len(conns)} slow connections closed by the server; VmRSS {rss_kb(pid)} kB")


def attack_inject(port, pid):
    a = exchange(port, b"GET / HTTP/1.1\rX-Injected:\tyes\r\n" + BASIC + b"\r\n")
    print(f"inject: CR in the request line -> {status_line(a)!r}")
    a = exchange(port, b"GET /" + b"a" * 70000 + b" HTTP/1.1\r\n" + BASIC + b"\r\n")
    print(f"inject: over-long line, then the credentials -> {status_line(a)!r}")
    a = exchange(port, b"POST / HTTP/1.1\r\n" + BASIC + b"Transfer-Encoding : chunked\r\n\r\n0\r\n\r\n")
    print(f"inject: 'Transfer-Encoding : chunked' -> {status_line(a)!r}")


def digest_header(challenge, uri, nc=b"00000001"):
    params = dict(re.findall(rb'(\w+)="([^"]*)"', challenge))
    ha1 = hashlib.md5(b"zol:Quellwatt:" + PASSWORD).hexdigest().encode()
    ha2 = hashlib.md5(b"GET:" + uri).hexdigest().encode()
    cnonce = b"0a4f113b"
    response = hashlib.md5(ha1 + b":" + params[b"nonce"] + b":" + nc + b":" + cnonce + b":auth:" + ha2).hexdigest()
    return (b'Authorization: Digest username="zol", realm="Quellwatt", nonce="' + params[b"nonce"] + b'", uri="' +
            uri + b'", qop=auth, nc=' + nc + b', cnonce="' + cnonce + b'", response="' + response.encode() +
            b'", opaque="' + params[b"opaque"] + b'"\r\n')


def attack_replay(port, pid):
    uri = b"/command/nothing"
    challenge = exchange(port, b"GET " + uri + b" HTTP/1.1\r\n" + HOST + b"Connection: close\r\n\r\n")
    line = [l for l in challenge.split(b"\r\n") if l.startswith(b"WWW-Authenticate: Digest")][0]
    header = digest_header(line, uri)
    first = exchange(port, b"GET " + uri + b" HTTP/1.1\r\n" + HOST + header + b"Connection: close\r\n\r\n")
    again = exchange(port, b"GET " + uri + b" HTTP/1.1\r\n" + HOST + header + b"Connection: close\r\n\r\n")
    print(f"replay: first {status_line(first)!r}, the same header again {status_line(again)!r}")


def attack_ranges(port, pid):
    request = (b"GET /big.bin HTTP/1.1\r\n" + BASIC + b"Range: bytes=" + b",".join([b"0-"] * 16) +
               b"\r\nConnection: close\r\n\r\n")
    a = exchange(port, request, timeout=30)
    print(f"ranges: 16 ranges of a 1 MB file -> {status_line(a)!r}, {len(a)} bytes sent")


def attack_crosssite(port, pid):
    a = exchange(port, b"GET /command/nothing HTTP/1.1\r\n" + BASIC +
                 b"Sec-Fetch-Site: cross-site\r\nConnection: close\r\n\r\n")
    print(f"crosssite: a command asked for by another site -> {status_line(a)!r}")


def attack_rebind(port, pid):
    """A page whose name was rebound to this machine: its Host names it."""
    rebound = b"GET /command/nothing HTTP/1.1\r\nHost: rebind.test:" + str(port).encode() + b"\r\n"
    right = exchange(port, rebound + BASIC[len(HOST):] + b"Connection: close\r\n\r\n")
    wrong = exchange(port, rebound + b"Authorization: Basic " + base64.b64encode(b"zol:kelq") +
                     b"\r\nConnection: close\r\n\r\n")
    print(f"rebind: Host rebind.test with the right password -> {status_line(right)!r}, "
          f"with a wrong one -> {status_line(wrong)!r}")


def attack_navigate(port, pid):
    """A navigation from a page that sends no Referer, to a LAN address (no Sec-Fetch-*)."""
    a = exchange(port, b"GET /command/nothing HTTP/1.1\r\n" + BASIC +
                 b"Accept: text/html,application/xhtml+xml\r\nConnection: close\r\n\r\n")
    b = exchange(port, b"GET /command/exec HTTP/1.1\r\n" + BASIC +
                 b"Accept: text/html,application/xhtml+xml\r\nConnection: close\r\n\r\n")
    title = re.search(rb"<p><a href=[^>]*>([^<]*)</a></p>", b)
    print(f"navigate: an invalid word -> {status_line(a)!r}; 'exec' -> {status_line(b)!r} "
          f"{title.group(1).decode() if title else '(no confirmation link)'!r}")


def attack_guess(port, pid, seconds=10, connections=8, depth=64):
    """Wrong Basic passwords as fast as the server answers them: 8 keep-alive
    connections, 64 requests in flight on each, every one another password."""
    before = rss_kb(pid)
    letters = b"abcdefghijklmnopqrstuvwxyz"

    def guess(n):
        word = bytes(letters[(n // 26 ** k) % 26] for k in range(4))
        return (b"GET / HTTP/1.1\r\n" + HOST + b"Authorization: Basic " + base64.b64encode(b"zol:" + word) +
                b"\r\nConnection: keep-alive\r\n\r\n")

    counts = {}
    worst = before
    sent = 0
    conns = [connect(port) for _ in range(connections)]
    buffers = [b""] * connections
    inflight = [0] * connections
    start = time.monotonic()
    last_rss = start
    while time.monotonic() - start < seconds:
        for i, c in enumerate(conns):
            if inflight[i] < depth // 2:
                batch = b"".join(guess(sent + k) for k in range(depth - inflight[i]))
                sent += depth - inflight[i]
                inflight[i] = depth
                c.sendall(batch)
        readable, _, _ = select.select(conns, [], [], 1.0)
        for c in readable:
            i = conns.index(c)
            chunk = c.recv(1 << 20)
            if not chunk:
                conns[i] = connect(port)  # the 100th answer closed it
                buffers[i] = b""
                inflight[i] = 0
                continue
            buffers[i] += chunk
            while True:
                end = buffers[i].find(b"\r\n\r\n")
                if end < 0:
                    break
                head = buffers[i][:end]
                length = int(re.search(rb"Content-Length: (\d+)", head).group(1))
                if len(buffers[i]) < end + 4 + length:
                    break
                status = head.split(b" ", 2)[1].decode()
                counts[status] = counts.get(status, 0) + 1
                inflight[i] -= 1
                buffers[i] = buffers[i][end + 4 + length:]
        if time.monotonic() - last_rss > 0.5:
            worst = max(worst, rss_kb(pid))
            last_rss = time.monotonic()
    elapsed = time.monotonic() - start
    worst = max(worst, rss_kb(pid))
    for c in conns:
        c.close()
    right = exchange(port, b"GET / HTTP/1.1\r\n" + BASIC + b"Connection: close\r\n\r\n")
    time.sleep(6)  # the next idle sweep hands the freed memory back
    tested = counts.get("401", 0)
    print(f"guess: {sum(counts.values())} answers in {elapsed:.1f} s over {connections} connections "
          f"({sum(counts.values()) / elapsed:.0f}/s): {dict(sorted(counts.items()))}; passwords tested "
          f"{tested} ({tested / elapsed:.1f}/s); then the right password -> {status_line(right)!r}; "
          f"VmRSS {before} kB before, {worst} kB at worst, {rss_kb(pid)} kB after")


def attack_reopen(port, pid):
    request = b"GET / HTTP/1.1\r\n" + BASIC + b"Connection: close\r\n\r\n"
    answered = 0
    for i in range(2000):
        with connect(port) as c:
            if i % 2 == 0:
                c.sendall(request)
                answered += c.recv(65536).startswith(b"HTTP/1.1 200")
            elif i % 4 == 1:
                c.sendall(request[:20])
    conns = [connect(port) for _ in range(200)]
    for c in conns:
        c.sendall(request[:10])
    time.sleep(0.5)
    for c in conns:
        c.close()
    print(f"reopen: 2,000 connections one after another ({answered} of 1,000 requests answered), "
          f"then 200 at once; VmRSS {rss_kb(pid)} kB")


def attack_request(length):
    """A request without credentials whose request line is `length` bytes, its path all 0xE0."""
    return b"GET /" + b"\xe0" * (length - len(b"GET / HTTP/1.1")) + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class RealClient(threading.Thread):
    """Asks for the menu every half second until stopped; keeps the slowest wait."""

    def __init__(self, port):
        super().__init__(daemon=True)
        self.port, self.worst, self.served, self.tries = port, 0.0, 0, 0
        self.done = threading.Event()

    def run(self):
        while not self.done.is_set():
            ms, ok = menu_latency_ms(self.port)
            self.tries += 1
            self.served += ok
            self.worst = max(self.worst, ms)
            self.done.wait(0.5)

    def stop(self):
        self.done.set()
        self.join()
        return f"a real client served {self.served} of {self.tries} times, slowest {self.worst:.0f} ms"


# Past this the server is taken to have lost and the attack stops.
RSS_LIMIT_KB = 4 * 1024 * 1024


def pipeline(port, count, payload, read_step, seconds, pid):
    """`count` connections send `payload` as the server takes it. With
    `read_step` None each reads all there is once it has sent everything (or
    when the server has taken nothing from it for 10 s), as a client
    that writes its requests before it reads; else it reads at most
    `read_step` bytes a second. Until the server closes, `seconds` pass or
    the server holds RSS_LIMIT_KB. Returns (worst VmRSS, bytes read, first
    bytes of an answer)."""
    conns = []
    for _ in range(count):
        c = connect(port)
        c.setblocking(False)
        conns.append({"s": c, "sent": 0, "read": 0, "first": b"", "moved": time.monotonic()})
    worst = rss_kb(pid)
    deadline = time.monotonic() + seconds
    last_read = 0.0
    done = []
    while conns and time.monotonic() < deadline and worst < RSS_LIMIT_KB:
        now = time.monotonic()
        reading = read_step is None or now - last_read >= 1.0
        if reading:
            last_read = now
        readers = [c["s"] for c in conns
                   if read_step is None and (c["sent"] == len(payload) or now - c["moved"] > 10.0)]
        readable, writable, _ = select.select(readers, [c["s"] for c in conns if c["sent"] < len(payload)], [], 0.05)
        for entry in list(conns):
            s = entry["s"]
            if s in writable:
                try:
                    entry["sent"] += s.send(payload[entry["sent"]:entry["sent"] + (1 << 20)])
                    entry["moved"] = now
                except BlockingIOError:
                    pass
                except OSError:
                    entry["sent"] = len(payload)
            if s in readable or (read_step is not None and reading):
                try:
                    data = s.recv(read_step or (1 << 20))
                except BlockingIOError:
                    continue
                except OSError:
                    data = b""
                if not data:
                    s.close()
                    conns.remove(entry)
                    done.append(entry)
                    continue
                entry["read"] += len(data)
                if len(entry["first"]) < 4096:
                    entry["first"] += data[:4096]
        worst = max(worst, rss_kb(pid))
    if worst >= RSS_LIMIT_KB:
        print(f"  (stopped: the server holds {worst} kB)")
    for entry in conns:
        entry["s"].close()
        done.append(entry)
    return worst, sum(e["read"] for e in done), next((e["first"] for e in done if e["first"]), b"")




def answer_summary(first):
    head = first.split(b"\r\n\r\n", 1)[0]
    length = re.search(rb"Content-Length: (\d+)", head, re.I)
    size = len(head) + 4 + int(length.group(1)) if length else len(first)
    return f"first answer {status_line(first)!r}, {size} bytes"


def attack_amplify(port, pid, line=65000):
    before, cpu = rss_kb(pid), cpu_seconds(pid)
    client = RealClient(port)
    client.start()
    started = time.monotonic()
    worst, read, first = pipeline(port, 96, attack_request(line) * 100, None, 300, pid)
    took = time.monotonic() - started
    waited = client.stop()
    during = rss_kb(pid)
    time.sleep(6)  # the next idle sweep hands the freed memory back
    print(f"amplify ({line}-byte lines): {answer_summary(first)}; {read / 1e6:.1f} MB answered in {took:.1f} s; "
          f"VmRSS {before} kB before, {worst} kB at worst, {during} kB at the end, {rss_kb(pid)} kB after; "
          f"{cpu_seconds(pid) - cpu:.1f} s of CPU; {waited}")


def attack_slowreader(port, pid, line=65000):
    before = rss_kb(pid)
    started = time.monotonic()
    worst, read, first = pipeline(port, 10, attack_request(line) * 100, 65536, 20, pid)
    took = time.monotonic() - started
    held = rss_kb(pid)
    time.sleep(6)
    print(f"slowreader ({line}-byte lines): {answer_summary(first)}; {read / 1e6:.1f} MB read in {took:.0f} s; "
          f"VmRSS {before} kB before, {worst} kB at worst, {held} kB at the end, {rss_kb(pid)} kB after")


def attack_sizes(port, pid, line=65000):
    for length in (line, 8000):
        a = exchange(port, attack_request(length))
        print(f"sizes: a {length}-byte request line of 0xE0 -> {status_line(a)!r}, {len(a)} bytes")


def socket_count(pid):
    count = 0
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            count += os.readlink(f"/proc/{pid}/fd/{fd}").startswith("socket:")
        except OSError:
            pass
    return count


def wakeups(pid):
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                total += next(int(l.split()[1]) for l in f if l.startswith("voluntary_ctxt_switches"))
        except (OSError, StopIteration):
            pass
    return total


def quiet(pid, sockets, name):
    """Waits until the server holds only the sockets it started with, lets its
    last sweep pass, then prints its wake-ups over 12 s."""
    deadline = time.monotonic() + 30
    while socket_count(pid) > sockets and time.monotonic() < deadline:
        time.sleep(0.1)
    left = socket_count(pid) - sockets
    time.sleep(6)  # the sweep after the last close
    before = wakeups(pid)
    time.sleep(12)
    print(f"  after {name}: {left} connections left; {wakeups(pid) - before} wake-ups in 12 s with none open")


def attack_addresses(port, pid, count=6000):
    """Wrong passwords from 6,000 loopback addresses (127.1.x.y), five from
    each: more addresses than the server's table keeps."""
    before = rss_kb(pid)
    wrong = (b"GET / HTTP/1.1\r\n" + HOST + b"Authorization: Basic " + base64.b64encode(b"zol:kelq") +
             b"\r\n\r\n") * 5
    start = time.monotonic()
    locked = 0
    for n in range(count):
        source = f"127.1.{n // 250}.{n % 250 + 1}"
        with socket.socket() as s:
            s.bind((source, 0))
            s.connect(("127.0.0.1", port))
            s.sendall(wrong)
            data = b""
            while data.count(b"HTTP/1.1 401") < 5:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
            s.sendall(b"GET / HTTP/1.1\r\n" + BASIC + b"Connection: close\r\n\r\n")
            rest = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                rest += chunk
            locked += rest.startswith(b"HTTP/1.1 429")
    worst = rss_kb(pid)
    first = exchange_from(port, "127.1.0.1", b"GET / HTTP/1.1\r\n" + BASIC + b"Connection: close\r\n\r\n")
    last = exchange_from(port, f"127.1.{(count - 1) // 250}.{(count - 1) % 250 + 1}",
                         b"GET / HTTP/1.1\r\n" + BASIC + b"Connection: close\r\n\r\n")
    time.sleep(6)
    print(f"addresses: {count} addresses locked out one after another in {time.monotonic() - start - 6:.1f} s "
          f"({locked} answered 429 at once); then the first -> {status_line(first)!r}, the last -> "
          f"{status_line(last)!r}; VmRSS {before} kB before, {worst} kB with the table full, {rss_kb(pid)} kB after")


def exchange_from(port, source, data):
    with socket.socket() as s:
        s.bind((source, 0))
        s.settimeout(5)
        s.connect(("127.0.0.1", port))
        s.sendall(data)
        return read_to_end(s)


def client_hello():
    """The bytes of a real ClientHello (TLS 1.2 and 1.3 offered), from Python's ssl on memory BIOs."""
    incoming, outgoing = ssl.MemoryBIO(), ssl.MemoryBIO()
    tls = tls_context().wrap_bio(incoming, outgoing)
    try:
        tls.do_handshake()
    except ssl.SSLWantReadError:
        pass
    return outgoing.read()


def closed_after(sock, start, limit):
    """Seconds from `start` until the server closes `sock` (None: still open `limit` s after it)."""
    sock.settimeout(max(0.1, start + limit - time.monotonic()))
    try:
        while sock.recv(65536):
            pass
    except socket.timeout:
        return None
    except OSError:
        pass
    return time.monotonic() - start


def attack_tlsstall(port, pid):
    """A handshake begun and left: three bytes of a record header, and a whole
    ClientHello with nothing after it."""
    start = time.monotonic()
    half = connect(port)
    half.sendall(b"\x16\x03\x01")
    hello = connect(port)
    hello.sendall(client_hello())
    a = closed_after(half, start, 30)
    b = closed_after(hello, start, 30)
    half.close()
    hello.close()
    fmt = lambda t: "still open after 30 s" if t is None else f"closed after {t:.1f} s"
    print(f"tlsstall: a record header alone -> {fmt(a)}; a ClientHello and no more -> {fmt(b)}")


def alert_of(answer):
    # A TLS alert record: 0x15, version, length 2, level, description.
    if len(answer) >= 7 and answer[0] == 0x15:
        return f"alert {answer[5]}/{answer[6]}"
    return status_line(answer) if answer else "(closed, nothing sent)"


def attack_tlshuge(port, pid):
    """Oversized handshake input: one record claiming 65,535 bytes, and a
    ClientHello message claiming 1 MB sent as 64 records of 16 KiB."""
    before = rss_kb(pid)
    a = exchange(port, b"\x16\x03\x01\xff\xff" + os.urandom(65535))
    body = b"\x01" + (1 << 20).to_bytes(3, "big") + b"\x03\x03" + os.urandom(1 << 20)
    records = b"".join(b"\x16\x03\x01" + len(part).to_bytes(2, "big") + part
                       for part in (body[i:i + 16384] for i in range(0, 1 << 20, 16384)))
    t = time.monotonic()
    b = exchange(port, records)
    print(f"tlshuge: a 65,535-byte record -> {alert_of(a)}; a 1 MB ClientHello -> {alert_of(b)} "
          f"after {time.monotonic() - t:.1f} s; VmRSS {before} kB before, {rss_kb(pid)} kB after")


def attack_tlsplain(port, pid):
    """Plain bytes where TLS is spoken: an HTTP request after a finished
    handshake, outside the records; and HTTP to the port as plain HTTP."""
    incoming, outgoing = ssl.MemoryBIO(), ssl.MemoryBIO()
    tls = tls_context().wrap_bio(incoming, outgoing)
    with connect(port) as s:
        while True:
            try:
                tls.do_handshake()
                break
            except ssl.SSLWantReadError:
                s.sendall(outgoing.read())
                chunk = s.recv(65536)
                if not chunk:
                    break
                incoming.write(chunk)
        s.sendall(outgoing.read())
        s.sendall(b"GET / HTTP/1.1\r\n" + BASIC + b"\r\n")
        s.settimeout(5)
        answer = b""
        try:
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
        except (socket.timeout, ConnectionResetError):
            pass
    # The server's session tickets may come first: the last record is its answer.
    last = answer
    while len(last) >= 5 and 5 + int.from_bytes(last[3:5], "big") < len(last):
        last = last[5 + int.from_bytes(last[3:5], "big"):]
    kind = {0x15: "an alert", 0x17: "an encrypted record (TLS 1.3's alert)"}.get(last[0] if last else -1, "nothing")
    plain = exchange(port, b"GET / HTTP/1.1\r\n" + BASIC + b"Connection: close\r\n\r\n")
    print(f"tlsplain: HTTP outside the records after the handshake -> {kind} last, then the close "
          f"({len(answer)} bytes in all); plain HTTP on the port -> {status_line(plain)!r}")


def attack_tlsflood(port, pid, count=1000):
    """1,000 connections that send nothing, then 1,000 that send a ClientHello
    and stall; meanwhile a real client asks for the menu over HTTPS every
    half second."""
    hello = client_hello()
    before = rss_kb(pid)
    results = []
    for what, payload in (("send nothing", b""), ("stall after a ClientHello", hello)):
        conns = []
        worst = 0
        served = tries = 0
        peak = before
        for i in range(count):
            s = open_nonblocking(port)
            if not s:
                break
            conns.append(s)
            if i % 100 == 99:
                time.sleep(0.05)
                if payload:
                    for c in conns[-100:]:
                        try:
                            c.send(payload)
                        except OSError:
                            pass
                ms, ok = menu_latency_ms(port, tls=True)
                tries += 1
                served += ok
                worst = max(worst, ms)
                peak = max(peak, rss_kb(pid))
        for _ in range(6):
            time.sleep(0.5)
            ms, ok = menu_latency_ms(port, tls=True)
            tries += 1
            served += ok
            worst = max(worst, ms)
            peak = max(peak, rss_kb(pid))
        held = socket_count(pid)
        for c in conns:
            c.close()
        results.append(f"{count} that {what}: a real HTTPS client served {served} of {tries} times, slowest "
                       f"{worst:.0f} ms, the server holding {held} sockets and at most {peak} kB")
    time.sleep(6)
    print("tlsflood: " + "; ".join(results) + f"; VmRSS {before} kB before, {rss_kb(pid)} kB after")


def attack_tlscrosssite(port, pid):
    """API POSTs over HTTPS: another site's (by Origin, by Sec-Fetch-Site), a
    form's, and the page's own (the word "exec", which carries nothing out)."""
    def post(path, headers, body=b"{}"):
        with tls_context().wrap_socket(connect(port)) as s:
            s.sendall(b"POST " + path + b" HTTP/1.1\r\n" + BASIC + headers +
                      b"Content-Length: " + str(len(body)).encode() + b"\r\nConnection: close\r\n\r\n" + body)
            return status_line(read_to_end(s))
    json = b"Content-Type: application/json\r\n"
    own = f"Origin: https://127.0.0.1:{port}\r\n".encode()
    cases = [("Origin of another https site", b"/api/command/lockworkstation", json + b"Origin: https://evil.example\r\n"),
             ("Origin of this host over http", b"/api/command/lockworkstation", json + f"Origin: http://127.0.0.1:{port}\r\n".encode()),
             ("Sec-Fetch-Site: cross-site", b"/api/screenshot", json + b"Sec-Fetch-Site: cross-site\r\n"),
             ("a form of another site", b"/api/cancel", b"Content-Type: application/x-www-form-urlencoded\r\n"
              b"Origin: https://evil.example\r\n"),
             ("the page's own", b"/api/command/exec", json + own + b"Sec-Fetch-Site: same-origin\r\n")]
    print("tlscrosssite: " + "; ".join(f"{what} -> {post(path, headers)!r}" for what, path, headers in cases))


ATTACKS = {"headers": attack_headers, "fullheads": attack_fullheads, "slowloris": attack_slowloris, "inject": attack_inject,
           "replay": attack_replay, "ranges": attack_ranges, "crosssite": attack_crosssite,
           "reopen": attack_reopen, "rebind": attack_rebind, "navigate": attack_navigate, "guess": attack_guess,
           "addresses": attack_addresses, "amplify": attack_amplify, "slowreader": attack_slowreader,
           "sizes": attack_sizes, "tlsstall": attack_tlsstall, "tlshuge": attack_tlshuge, "tlsplain": attack_tlsplain,
           "tlsflood": attack_tlsflood, "tlscrosssite": attack_tlscrosssite}
LINE_ATTACKS = {"amplify", "slowreader", "sizes"}


def run(name, port, pid, args):
    if name in LINE_ATTACKS:
        ATTACKS[name](port, pid, args.line)
    else:
        ATTACKS[name](port, pid)


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("testhost", nargs="?", default=os.path.join(top, "build", "remote_testhost"))
    parser.add_argument("--only", default=",".join(ATTACKS))
    parser.add_argument("--port", type=int, help="a server already running on 127.0.0.1")
    parser.add_argument("--pid", type=int, help="that server's process")
    parser.add_argument("--line", type=int, default=65000, help="request line length of amplify, slowreader, sizes")
    args = parser.parse_args()
    # This side needs a descriptor per slow connection.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4096), hard))
    if args.port:
        sockets = socket_count(args.pid)
        for name in args.only.split(","):
            run(name, args.port, args.pid, args)
            quiet(args.pid, sockets, name)
        return
    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, "wwwroot"))
        with open(os.path.join(work, "wwwroot", "big.bin"), "wb") as f:
            f.write(os.urandom(1 << 20))
        port = free_port()
        # The server at the usual limit of open files.
        server = subprocess.Popen(["prlimit", "--nofile=1024:1024", args.testhost, str(port),
                                   os.path.join(work, "wwwroot")], stdout=subprocess.PIPE, text=True,
                                  env={**os.environ, "ZOL_TESTHOST_TLS": os.path.join(work, "tls")})
        try:
            if not server.stdout.readline().startswith("listening"):
                sys.exit("the test host did not start")
            sockets = socket_count(server.pid)
            for name in args.only.split(","):
                run(name, port, server.pid, args)
                quiet(server.pid, sockets, name)
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()

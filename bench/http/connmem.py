#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory one open keep-alive connection costs a server: opens COUNT
# connections to 127.0.0.1:PORT, sends one request with HEADER on each and
# reads its whole answer, keeps them all open and prints the growth of the
# resident memory of process PID divided by COUNT, in KiB. With "tls" last,
# each connection is TLS (the server's certificate taken as it is).
#
#     connmem.py PID PORT COUNT HEADER [tls]
import socket
import ssl
import sys
import time


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise SystemExit(f"no process {pid}")


def answer(sock):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            raise SystemExit("connection closed before the answer")
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value)
    if not head.startswith(b"HTTP/1.1 200"):
        raise SystemExit("answer: " + head.split(b"\r\n")[0].decode())
    while len(body) < length:
        chunk = sock.recv(65536)
        if not chunk:
            raise SystemExit("connection closed inside the body")
        body += chunk


def main():
    pid, port, count, header = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    tls = None
    if sys.argv[5:] == ["tls"]:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        tls.check_hostname = False
        tls.verify_mode = ssl.CERT_NONE
    request = f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n{header}\r\n\r\n".encode()
    time.sleep(0.3)
    before = rss_kib(pid)
    sockets = []
    for _ in range(count):
        sock = socket.create_connection(("127.0.0.1", port))
        if tls:
            sock = tls.wrap_socket(sock)
        sock.sendall(request)
        answer(sock)
        sockets.append(sock)
    time.sleep(0.3)
    after = rss_kib(pid)
    for sock in sockets:
        sock.close()
    print(f"{(after - before) / count:.2f}")


main()

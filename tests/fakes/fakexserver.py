#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

'''A tiny fake X server with a DPMS extension, for tests of the screen-off
action (Xvfb has no DPMS).

It takes a free display number (a /tmp/.X<n>-lock file, as X servers do),
listens on /tmp/.X11-unix/X<n>, prints ":<n>" and a line "ready", then
serves any number of clients, one after the other, and prints one line per
request it understood:
    QueryExtension <name>
    DPMSCapable / DPMSInfo / DPMSEnable / DPMSDisable / DPMSForceLevel <level>
Other requests are answered when they need a reply that X clients wait for
(GetInputFocus, used by xcb to check requests) and printed as "Request <opcode>".
Option --dpms-enabled makes DPMSInfo report DPMS as already on.
It ends at end of standard input, or with SIGTERM, and removes its files.
'''

import os
import select
import signal
import socket
import struct
import sys

DPMS_OPCODE = 140
DPMS_MINOR = {0: 'DPMSGetVersion', 1: 'DPMSCapable', 2: 'DPMSGetTimeouts', 3: 'DPMSSetTimeouts',
              4: 'DPMSEnable', 5: 'DPMSDisable', 6: 'DPMSForceLevel', 7: 'DPMSInfo'}


def take_display():
    os.makedirs('/tmp/.X11-unix', mode=0o1777, exist_ok=True)
    for n in range(200, 400):
        lock = f'/tmp/.X{n}-lock'
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(fd, f'{os.getpid():10d}\n'.encode())
        os.close(fd)
        path = f'/tmp/.X11-unix/X{n}'
        if os.path.exists(path):
            os.unlink(lock)
            continue
        return n, lock, path
    raise SystemExit('no free display')


class Client:
    def __init__(self, conn, dpms_enabled):
        self.conn = conn
        self.buf = b''
        self.setup_done = False
        self.seq = 0
        self.level = 0
        self.enabled = dpms_enabled

    def handle(self, data):
        self.buf += data
        while True:
            if not self.setup_done:
                if len(self.buf) < 12:
                    return
                name_len, data_len = struct.unpack('<HH', self.buf[6:10])
                total = 12 + (name_len + 3) // 4 * 4 + (data_len + 3) // 4 * 4
                if len(self.buf) < total:
                    return
                self.buf = self.buf[total:]
                vendor = b'fake'
                fixed = struct.pack('<IIIIHHBBBBBBBB4x', 1, 0x00200000, 0x001FFFFF, 0, len(vendor), 65535,
                                    0, 0, 0, 0, 32, 32, 8, 255)
                extra = fixed + vendor
                self.conn.sendall(struct.pack('<BxHHH', 1, 11, 0, len(extra) // 4) + extra)
                self.setup_done = True
                continue
            if len(self.buf) < 4:
                return
            opcode, minor, length = struct.unpack('<BBH', self.buf[:4])
            size = length * 4
            if size == 0 or len(self.buf) < size:
                return
            request, self.buf = self.buf[:size], self.buf[size:]
            self.seq = (self.seq + 1) & 0xFFFF
            self.request(opcode, minor, request)

    def send_reply(self, data_byte, payload):
        self.conn.sendall(struct.pack('<BBHI', 1, data_byte, self.seq, 0) + payload.ljust(24, b'\0'))

    def request(self, opcode, minor, request):
        if opcode == 98:  # QueryExtension
            n = struct.unpack('<H', request[4:6])[0]
            name = request[8:8 + n].decode('latin-1')
            print('QueryExtension ' + name, flush=True)
            present = name == 'DPMS'
            self.send_reply(0, struct.pack('<BBBB', int(present), DPMS_OPCODE if present else 0, 0, 0))
        elif opcode == DPMS_OPCODE:
            what = DPMS_MINOR.get(minor, f'DPMS{minor}')
            if minor == 6:
                self.level = struct.unpack('<H', request[4:6])[0]
                print(f'{what} {self.level}', flush=True)
            else:
                print(what, flush=True)
            if minor == 0:
                self.send_reply(0, struct.pack('<HH', 1, 1))
            elif minor == 1:
                self.send_reply(0, struct.pack('<B', 1))
            elif minor == 2:
                self.send_reply(0, struct.pack('<HHH', 600, 600, 600))
            elif minor == 4:
                self.enabled = True
            elif minor == 5:
                self.enabled = False
            elif minor == 7:
                self.send_reply(0, struct.pack('<HB', self.level, int(self.enabled)))
        elif opcode == 43:  # GetInputFocus
            self.send_reply(0, struct.pack('<I', 0))
        else:
            print(f'Request {opcode}', flush=True)


def main():
    dpms_enabled = '--dpms-enabled' in sys.argv[1:]
    n, lock, path = take_display()
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)

    def cleanup(*_):
        for f in (path, lock):
            try:
                os.unlink(f)
            except OSError:
                pass
        sys.exit(0)
    signal.signal(signal.SIGTERM, cleanup)
    try:
        server.bind(path)
        server.listen(4)
        print(f':{n}', flush=True)
        print('ready', flush=True)
        clients = {}
        while True:
            ready, _, _ = select.select([server, sys.stdin] + list(clients), [], [])
            for r in ready:
                if r is sys.stdin:
                    if not sys.stdin.buffer.read1(4096):
                        cleanup()
                elif r is server:
                    conn, _ = server.accept()
                    clients[conn] = Client(conn, dpms_enabled)
                else:
                    data = r.recv(65536)
                    if not data:
                        del clients[r]
                        r.close()
                    else:
                        clients[r].handle(data)
    finally:
        cleanup()


if __name__ == '__main__':
    main()

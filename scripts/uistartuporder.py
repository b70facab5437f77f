#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

'''Remakes app/uistartup.order, the functions of libzol_ui.so that an idle
start of the tray program runs, which the linker lays out first.

On bench/idle's desktop (Xvfb, openbox, trayer, the mock services) and in a
settings folder of its own with the default settings, build/zol starts under
    valgrind --tool=callgrind --demangle=no
until its tray icon is shown, stays idle for a while, and callgrind's counts
are dumped then, before the program is ended, so that what only the exit
runs stays out. The functions counted in libzol_ui.so that the library
defines are written to the order file, sorted, under its header comment.

  scripts/uistartuporder.py [BUILD_DIR] [--idle SECONDS] [--output FILE]
      BUILD_DIR (build), SECONDS idle after the tray icon (10), FILE
      (app/uistartup.order).

Renew the list after larger start-up changes, then relink and compare the
idle RSS with bench/idle.
'''

import argparse
import importlib.machinery
import importlib.util
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIBRARY = 'libzol_ui.so'
PACKAGES = ['valgrind']


def bench_idle():
    '''bench/idle as a module: its desktop, settings folder and tray watch.'''
    path = os.path.join(TOP, 'bench', 'idle')
    loader = importlib.machinery.SourceFileLoader('bench_idle', path)
    spec = importlib.util.spec_from_loader('bench_idle', loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def counted_functions(profile, library):
    '''The names of the functions callgrind counted in LIBRARY.'''
    names, objects = {}, {}
    counted = set()
    current = None
    entry = re.compile(r'^(c?fn|c?ob)=(?:\((\d+)\))?\s*(.*)$')
    with open(profile, errors='replace') as f:
        for line in f:
            m = entry.match(line.rstrip('\n'))
            if not m:
                continue
            kind, number, text = m.groups()
            table = names if kind.endswith('fn') else objects
            if number is not None:
                if text:
                    table[number] = text
                text = table.get(number, '')
            if kind == 'ob':
                current = text
            elif kind == 'fn' and current and os.path.basename(current) == library:
                counted.add(text)
    return counted


def defined_functions(path):
    '''The function symbols the library defines (nm: T, t, W, w).'''
    out = subprocess.run(['nm', '--defined-only', path], check=True, capture_output=True, text=True).stdout
    return {fields[2] for fields in (l.split() for l in out.splitlines())
            if len(fields) == 3 and fields[1] in 'TtWw'}


def header(path):
    with open(path) as f:
        return [l for l in f if l.startswith('#')]


def inside(args):
    idle = bench_idle()
    build = args.build
    tools = idle.build_tools(build)
    desktop = idle.Desktop()
    home = idle.Home(None)
    out = tempfile.mkdtemp(prefix='uistartup-')
    profile = os.path.join(out, 'callgrind.out')
    program = None
    try:
        idle.wait_for(lambda: subprocess.run([tools['traywatch'], 'manager', '1']).returncode == 0, 'the tray')
        watch = subprocess.Popen([tools['traywatch'], 'icon', '300'], stdout=subprocess.PIPE, text=True)
        if watch.stdout.readline().strip() != 'ready':
            idle.fail('the tray watch did not start')
        with open(os.path.join(out, 'log'), 'wb') as log:
            program = subprocess.Popen(['valgrind', '--tool=callgrind', '--demangle=no',
                                        f'--callgrind-out-file={profile}', os.path.join(build, 'zol')],
                                       env=home.env, stdout=log, stderr=log)
        shown = watch.stdout.readline().split()
        watch.wait()
        if not shown:
            idle.fail('no tray icon under valgrind within 300 s')
        time.sleep(args.idle)
        # The counts of the start and the idle time, before the exit runs.
        subprocess.run(['callgrind_control', '--dump=idle', str(program.pid)], check=True,
                       stdout=subprocess.DEVNULL)
        dumps = [f for f in os.listdir(out) if f.startswith('callgrind.out.')]
        deadline = time.monotonic() + 60
        while not dumps and time.monotonic() < deadline:
            time.sleep(0.5)
            dumps = [f for f in os.listdir(out) if f.startswith('callgrind.out.')]
        if not dumps:
            idle.fail('callgrind wrote no dump')
        time.sleep(2)  # the dump is written in one go, but let it finish
        counted = counted_functions(os.path.join(out, sorted(dumps)[0]), LIBRARY)
    finally:
        if program and program.poll() is None:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(60)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
        desktop.close()
        home.remove()
    names = sorted(counted & defined_functions(os.path.join(build, LIBRARY)))
    if not names:
        idle.fail(f'no function of {LIBRARY} counted (see {out}/log)')
    lines = header(args.output)
    with open(args.output, 'w') as f:
        f.writelines(lines)
        f.writelines(n + '\n' for n in names)
    print(f'{args.output}: {len(names)} functions ({len(counted)} counted in {LIBRARY})')
    subprocess.run(['rm', '-rf', out])


def main():
    parser = argparse.ArgumentParser(description='Remakes the start-up order of the user interface library.')
    parser.add_argument('build', nargs='?', default='build')
    parser.add_argument('--idle', type=float, default=10)
    parser.add_argument('--output', default=os.path.join(TOP, 'app', 'uistartup.order'))
    parser.add_argument('--inside', action='store_true', help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build if os.path.isabs(args.build) else os.path.join(TOP, args.build))
    if args.inside:
        inside(args)
        return
    if not os.access(os.path.join(args.build, 'zol'), os.X_OK):
        sys.exit(f'uistartuporder: no {args.build}/zol: build it first (bash scripts/build.sh)')
    idle = bench_idle()
    with tempfile.NamedTemporaryFile('w', suffix='.txt') as packages:
        packages.write('\n'.join(idle.PACKAGES + PACKAGES) + '\n')
        packages.flush()
        subprocess.run(['bash', os.path.join(TOP, 'scripts', 'deps.sh'), packages.name], check=True)
    command = [sys.executable, os.path.abspath(__file__), '--inside', args.build,
               '--idle', str(args.idle), '--output', os.path.abspath(args.output)]
    sys.exit(subprocess.run(['/usr/bin/python3', os.path.join(TOP, 'tests', 'support', 'mockbus.py'),
                             '--only', idle.MOCKS, '--run'] + command).returncode)


if __name__ == '__main__':
    main()

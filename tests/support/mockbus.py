#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

'''Private system and session D-Bus buses with mock services, for tests.

Run it with Debian's /usr/bin/python3 (it needs python3-dbusmock).

  mockbus.py [--only NAMES] [--param NAME=JSON]...
      Starts both buses and the mocks, prints
          DBUS_SYSTEM_BUS_ADDRESS=...
          DBUS_SESSION_BUS_ADDRESS=...
          ready
      then answers commands read from standard input, one per line (the
      commands below without the bus addresses, e.g. "calls logind"), each
      answer ended by a line "."; stops everything and exits at end of input
      or "quit". This is how tests/support/mockbus.h drives it.

  mockbus.py [--only NAMES] [--param NAME=JSON]... --run COMMAND [ARG]...
      Starts everything, runs COMMAND with the two addresses in its
      environment, stops everything and exits with COMMAND's status. Inside
      COMMAND the commands below work as "mockbus.py calls logind" etc.

Commands (they find the buses through DBUS_SYSTEM_BUS_ADDRESS and
DBUS_SESSION_BUS_ADDRESS):
  calls MOCK [PATH]     the method calls MOCK received, oldest first, one a
                        line: the member and its arguments as JSON,
                        e.g. 'PowerOff [false]' (PATH: another object of it)
  clear MOCK [PATH]     forgets them
  stop MOCK             ends the mock; its name is gone from the bus
  start MOCK [JSON]     starts it again (JSON: template parameters)
  stopbus BUS           ends the bus daemon (system or session) and the mocks
                        on it: the bus is gone, as when its daemon dies
  startbus BUS          starts it again at the same address, with the mocks
                        that were on it (their parameters as before)
  call BUS DEST PATH INTERFACE.MEMBER [ARGS]
                        any method call; BUS is system or session, ARGS a
                        GVariant text tuple such as "('s', <uint32 2>)";
                        prints the reply as GVariant text

Mocks (NAMES is a comma-separated list of them; all by default):
  logind, upower, power_profiles_daemon, notification_daemon  (dbusmock's
  templates; logind also answers CancelScheduledShutdown() -> true and
  ScheduleShutdown(s, t)), screensaver (org.freedesktop.ScreenSaver),
  displaymanager (org.freedesktop.DisplayManager, calls recorded on
  /org/freedesktop/DisplayManager/Seat0), sessionmanager
  (org.gnome.SessionManager), powerdevil (KDE's org.kde.Solid.PowerManagement
  with its DPMS action), kglobalaccel (org.kde.kglobalaccel with PowerDevil's
  component), mutter (org.gnome.Mutter.DisplayConfig), portal
  (org.freedesktop.portal.Desktop: Screenshot and GlobalShortcuts, checked
  against xdg-desktop-portal's interface XML), statusnotifierwatcher
  (org.kde.StatusNotifierWatcher, a StatusNotifierItem tray's watcher; the
  C++ side starts it only when named). The custom templates are in templates/.

Nothing is left running: the mocks end with their bus, the buses with this
process (also when it is killed).
'''

import ctypes
import json
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import dbus

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = '/usr/bin/python3'
MOCK_IFACE = 'org.freedesktop.DBus.Mock'

# name: (template, on the system bus, bus name, object path of the calls)
MOCKS = {
    'logind': ('logind', True, 'org.freedesktop.login1', '/org/freedesktop/login1'),
    'upower': ('upower', True, 'org.freedesktop.UPower', '/org/freedesktop/UPower'),
    'power_profiles_daemon': ('power_profiles_daemon', True, 'net.hadess.PowerProfiles',
                              '/net/hadess/PowerProfiles'),
    'notification_daemon': ('notification_daemon', False, 'org.freedesktop.Notifications',
                            '/org/freedesktop/Notifications'),
    'screensaver': (os.path.join(HERE, 'templates', 'screensaver.py'), False, 'org.freedesktop.ScreenSaver',
                    '/org/freedesktop/ScreenSaver'),
    'displaymanager': (os.path.join(HERE, 'templates', 'displaymanager.py'), True,
                       'org.freedesktop.DisplayManager', '/org/freedesktop/DisplayManager/Seat0'),
    'sessionmanager': (os.path.join(HERE, 'templates', 'sessionmanager.py'), False, 'org.gnome.SessionManager',
                       '/org/gnome/SessionManager'),
    'powerdevil': (os.path.join(HERE, 'templates', 'powerdevil.py'), False, 'org.kde.Solid.PowerManagement',
                   '/org/kde/Solid/PowerManagement'),
    'kglobalaccel': (os.path.join(HERE, 'templates', 'kglobalaccel.py'), False, 'org.kde.kglobalaccel',
                     '/kglobalaccel'),
    'mutter': (os.path.join(HERE, 'templates', 'mutter.py'), False, 'org.gnome.Mutter.DisplayConfig',
               '/org/gnome/Mutter/DisplayConfig'),
    'portal': (os.path.join(HERE, 'templates', 'portal.py'), False, 'org.freedesktop.portal.Desktop',
               '/org/freedesktop/portal/desktop'),
    # Only when named: with it, Qt's tray icon speaks StatusNotifierItem.
    'statusnotifierwatcher': (os.path.join(HERE, 'templates', 'statusnotifierwatcher.py'), False,
                              'org.kde.StatusNotifierWatcher', '/StatusNotifierWatcher'),
}

TIMEOUT = 20.0


class Failure(Exception):
    pass


def die_with_parent():
    '''In a child: get SIGTERM when this helper ends, however it ends.'''
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def bus_address(system):
    name = 'DBUS_SYSTEM_BUS_ADDRESS' if system else 'DBUS_SESSION_BUS_ADDRESS'
    address = os.environ.get(name)
    if not address:
        raise Failure(f'{name} is not set')
    return address


_connections = {}


def connection(system):
    address = bus_address(system)
    if address not in _connections:
        _connections[address] = dbus.bus.BusConnection(address)
    return _connections[address]


def mock_info(name):
    if name not in MOCKS:
        raise Failure(f'unknown mock {name!r}; known: {", ".join(MOCKS)}')
    return MOCKS[name]


def wait_until(predicate, what):
    deadline = time.monotonic() + TIMEOUT
    while not predicate():
        if time.monotonic() > deadline:
            raise Failure(f'timed out waiting for {what}')
        time.sleep(0.02)


def plain(value):
    '''dbus-python values as JSON-able Python values.'''
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(plain(k)): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.ByteArray):
        return list(bytes(value))
    if isinstance(value, (dbus.Double, float)):
        return float(value)
    if isinstance(value, int):
        return int(value)
    if isinstance(value, str):
        return str(value)
    return repr(value)


# --- commands ---------------------------------------------------------------

def cmd_calls(name, path=None):
    _, system, bus_name, main_path = mock_info(name)
    obj = connection(system).get_object(bus_name, path or main_path)
    lines = []
    for _, member, args in obj.GetCalls(dbus_interface=MOCK_IFACE):
        lines.append(str(member) + ' ' + json.dumps([plain(a) for a in args], ensure_ascii=False))
    return lines


def cmd_clear(name, path=None):
    _, system, bus_name, main_path = mock_info(name)
    connection(system).get_object(bus_name, path or main_path).ClearCalls(dbus_interface=MOCK_IFACE)
    return []


def owner_pid(system, bus_name):
    bus = connection(system)
    proxy = bus.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus')
    return int(proxy.GetConnectionUnixProcessID(bus_name, dbus_interface='org.freedesktop.DBus'))


def cmd_stop(name):
    _, system, bus_name, _ = mock_info(name)
    bus = connection(system)
    if not bus.name_has_owner(bus_name):
        return []
    _mocks.pop(name, None)
    os.kill(owner_pid(system, bus_name), signal.SIGTERM)
    wait_until(lambda: not bus.name_has_owner(bus_name), f'{name} to end')
    reap()
    return []


_children = []
# The mocks started, by name: (their process, their template parameters).
_mocks = {}


def reap():
    for child in list(_children):
        if child.poll() is not None:
            _children.remove(child)


def spawn(name, parameters=None):
    template, system, bus_name, _ = mock_info(name)
    argv = [PYTHON, '-m', 'dbusmock', '--template', template]
    argv.append('--system' if system else '--session')
    if parameters:
        argv += ['--parameters', json.dumps(parameters)]
    if connection(system).name_has_owner(bus_name):
        raise Failure(f'{bus_name} is already on the bus')
    # pylint: disable=consider-using-with
    child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             preexec_fn=die_with_parent)
    _children.append(child)
    _mocks[name] = (child, parameters)
    return child


def finish_start(name, child):
    _, system, bus_name, _ = mock_info(name)
    bus = connection(system)

    def up():
        if child.poll() is not None:
            raise Failure(f'mock {name} ended at start (exit status {child.returncode})')
        return bus.name_has_owner(bus_name)
    wait_until(up, f'{name} on the bus')
    if name == 'logind':
        obj = bus.get_object(bus_name, '/org/freedesktop/login1')
        obj.AddMethods('org.freedesktop.login1.Manager', [
            ('CancelScheduledShutdown', '', 'b', 'ret = True'),
            ('ScheduleShutdown', 'st', '', ''),
        ], dbus_interface=MOCK_IFACE)
        # The template's own calls made while loading are not the test's.
        obj.ClearCalls(dbus_interface=MOCK_IFACE)


def cmd_start(name, parameters=None):
    finish_start(name, spawn(name, json.loads(parameters) if parameters else None))
    return []


def cmd_call(bus, dest, path, method, args='()'):
    from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel
    if bus not in ('system', 'session'):
        raise Failure('BUS is system or session')
    interface, _, member = method.rpartition('.')
    conn = Gio.DBusConnection.new_for_address_sync(
        bus_address(bus == 'system'),
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    try:
        reply = conn.call_sync(dest, path, interface, member, GLib.Variant.parse(None, args, None, None),
                               None, Gio.DBusCallFlags.NONE, int(TIMEOUT * 1000), None)
    except GLib.Error as e:
        raise Failure(e.message) from e
    finally:
        conn.close_sync(None)
    return [reply.print_(True)]


def bus_kind(bus):
    if bus not in ('system', 'session'):
        raise Failure('BUS is system or session')
    if _buses is None:
        raise Failure('the buses are not this process\'s')
    return bus


def cmd_stopbus(bus):
    kind = bus_kind(bus)
    system = kind == 'system'
    for name, (child, _) in _mocks.items():
        if mock_info(name)[1] == system and child.poll() is None:
            child.terminate()
            child.wait(timeout=5)
    _connections.pop(bus_address(system), None)
    _buses.stop_bus(kind)
    return []


def cmd_startbus(bus):
    kind = bus_kind(bus)
    system = kind == 'system'
    _buses.start_bus(kind)
    # The mocks that were on it, ended by stopbus (or by their bus going).
    again = [(name, spawn(name, parameters)) for name, (child, parameters) in list(_mocks.items())
             if mock_info(name)[1] == system and child.poll() is not None]
    for name, child in again:
        finish_start(name, child)
    reap()
    return []


COMMANDS = {'calls': cmd_calls, 'clear': cmd_clear, 'stop': cmd_stop, 'start': cmd_start, 'call': cmd_call,
            'stopbus': cmd_stopbus, 'startbus': cmd_startbus}


def run_command(words):
    if not words or words[0] not in COMMANDS:
        raise Failure(f'unknown command {" ".join(words)!r}')
    try:
        return COMMANDS[words[0]](*words[1:])
    except TypeError as e:
        raise Failure(f'{words[0]}: wrong arguments') from e
    except dbus.exceptions.DBusException as e:
        raise Failure(e.get_dbus_message() or str(e)) from e


# --- the buses --------------------------------------------------------------

BUS_CONFIG = '''<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <keep_umask/>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
</busconfig>
'''


_buses = None


class Buses:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix='zol-mockbus-')
        self.daemons = []
        self.by_kind = {}

    def start_bus(self, kind):
        # A fixed socket, and an address without the daemon's guid: a bus
        # started again (startbus) is found at the same address.
        socket = os.path.join(self.folder, kind + '.socket')
        config = os.path.join(self.folder, kind + '.conf')
        with open(config, 'w', encoding='utf-8') as f:
            f.write(BUS_CONFIG.format(kind=kind, socket=socket))
        # pylint: disable=consider-using-with
        daemon = subprocess.Popen(['dbus-daemon', '--nofork', '--nosyslog', '--print-address=1',
                                   '--config-file=' + config],
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, preexec_fn=die_with_parent, text=True)
        self.daemons.append(daemon)
        self.by_kind[kind] = daemon
        if not daemon.stdout.readline().strip():
            raise Failure(f'dbus-daemon for the {kind} bus did not start')
        address = 'unix:path=' + socket
        os.environ['DBUS_SYSTEM_BUS_ADDRESS' if kind == 'system' else 'DBUS_SESSION_BUS_ADDRESS'] = address
        return address

    def stop_bus(self, kind):
        daemon = self.by_kind.pop(kind, None)
        if daemon and daemon.poll() is None:
            daemon.terminate()
            daemon.wait(timeout=5)
        if daemon:
            self.daemons.remove(daemon)
        try:
            os.unlink(os.path.join(self.folder, kind + '.socket'))
        except FileNotFoundError:
            pass

    def start(self, names, parameters):
        self.start_bus('system')
        self.start_bus('session')
        started = [(name, spawn(name, parameters.get(name))) for name in names]
        for name, child in started:
            finish_start(name, child)

    def stop(self):
        for child in _children:
            if child.poll() is None:
                child.terminate()
        for daemon in self.daemons:
            if daemon.poll() is None:
                daemon.terminate()
        for proc in _children + self.daemons:
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        _children.clear()
        self.daemons.clear()
        shutil.rmtree(self.folder, ignore_errors=True)


def parse_start_options(argv):
    names = list(MOCKS)
    parameters = {}
    rest = []
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg == '--only' and i + 1 < len(argv):
            names = [n for n in argv[i + 1].split(',') if n]
            for n in names:
                mock_info(n)
            i += 2
        elif arg == '--param' and i + 1 < len(argv):
            name, _, text = argv[i + 1].partition('=')
            mock_info(name)
            parameters[name] = json.loads(text)
            i += 2
        else:
            rest = argv[i:]
            break
    return names, parameters, rest


def serve(buses):
    print('DBUS_SYSTEM_BUS_ADDRESS=' + os.environ['DBUS_SYSTEM_BUS_ADDRESS'])
    print('DBUS_SESSION_BUS_ADDRESS=' + os.environ['DBUS_SESSION_BUS_ADDRESS'])
    print('ready', flush=True)
    for line in sys.stdin:
        words = shlex.split(line)
        if not words:
            continue
        if words == ['quit']:
            break
        try:
            for out in run_command(words):
                print(out)
        except Failure as e:
            print('error: ' + str(e).replace('\n', ' '))
        print('.', flush=True)
        reap()


def main(argv):
    if argv and argv[0] in COMMANDS:
        try:
            for out in run_command(argv):
                print(out)
        except Failure as e:
            print('mockbus: ' + str(e), file=sys.stderr)
            return 1
        return 0

    try:
        names, parameters, rest = parse_start_options(argv)
    except (Failure, ValueError) as e:
        print('mockbus: ' + str(e), file=sys.stderr)
        return 2
    # Stopped by a signal: clean up like at the end of input.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))
    buses = Buses()
    global _buses  # pylint: disable=global-statement
    _buses = buses
    try:
        buses.start(names, parameters)
        if rest and rest[0] == '--run':
            if len(rest) < 2:
                raise Failure('--run needs a command')
            return subprocess.call(rest[1:])
        if rest:
            raise Failure(f'unexpected {" ".join(rest)!r}')
        serve(buses)
        return 0
    except Failure as e:
        print('mockbus: ' + str(e), file=sys.stderr, flush=True)
        return 1
    finally:
        buses.stop()


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

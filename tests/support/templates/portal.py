# SPDX-License-Identifier: GPL-3.0-or-later

'''Desktop portal mock template (session bus)

org.freedesktop.portal.Desktop at /org/freedesktop/portal/desktop with the
Screenshot (version 2) and GlobalShortcuts (version 1) interfaces. Their
method and signal signatures are checked at load against the interface XML
of xdg-desktop-portal (/usr/share/dbus-1/interfaces/, Debian's
xdg-desktop-portal-dev): a template that drifts from them does not start.

Requests follow the portal's pattern: each call returns the Request object
/org/freedesktop/portal/desktop/request/SENDER/TOKEN (TOKEN from the
"handle_token" option) and its Response(u, a{sv}) signal follows shortly.

Parameters:
  "NoGlobalShortcuts" (default False): no GlobalShortcuts interface.

Control (interface org.freedesktop.DBus.Mock, main object):
  SetScreenshotAnswer(i response, s source): how the next Screenshot calls
      answer: response 0, 1 or 2 in Response; -1 never. With 0 and a local
      file path as source, a fresh copy of it is written next to it
      (source + ".N.png") and its file:// uri returned; any other source
      text (an uri) is returned as it is. Default: response 2.
  Activate(s shortcut_id): Activated(session, id, timestamp, {}) for the
      session that bound the shortcuts.
  Bound() -> a(sa{sv}): the shortcuts of the last BindShortcuts.
Sessions answer Close(); requests answer Close() (recorded on their objects).
'''

import os
import shutil
import time
import xml.etree.ElementTree as ET

import dbus
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Screenshot'
SYSTEM_BUS = False

SCREENSHOT = 'org.freedesktop.portal.Screenshot'
SHORTCUTS = 'org.freedesktop.portal.GlobalShortcuts'
REQUEST = 'org.freedesktop.portal.Request'
SESSION = 'org.freedesktop.portal.Session'
MOCK = 'org.freedesktop.DBus.Mock'
XML_DIR = '/usr/share/dbus-1/interfaces'

_state = {'response': 2, 'source': '', 'copies': 0, 'session': None, 'bound': []}


def _sender_part(sender):
    return sender.lstrip(':').replace('.', '_')


def _object_for(mock, kind, sender, token, interface):
    path = f'{MAIN_OBJ}/{kind}/{_sender_part(sender)}/{token}'
    try:
        mock.AddObject(path, interface, dbus.Dictionary({}, signature='sv'), [('Close', '', '', '')])
    except dbus.exceptions.DBusException:
        pass  # a token used again: the object is there
    return path


def _respond(mock, path, response, results):
    def emit():
        mock.EmitSignalDetailed(REQUEST, 'Response', 'ua{sv}', [dbus.UInt32(response), results], {'path': path})
        return False
    GLib.timeout_add(20, emit)


@dbus.service.method(SCREENSHOT, in_signature='sa{sv}', out_signature='o', sender_keyword='sender')
def Screenshot(self, _parent_window, options, sender=None):
    path = _object_for(self, 'request', sender, str(options.get('handle_token', 'none')), REQUEST)
    response, source = _state['response'], _state['source']
    if response < 0:
        return dbus.ObjectPath(path)
    results = dbus.Dictionary({}, signature='sv')
    if response == 0:
        uri = source
        if source.startswith('/'):
            _state['copies'] += 1
            copy = f'{source}.{_state["copies"]}.png'
            shutil.copyfile(source, copy)
            uri = 'file://' + copy
        results['uri'] = dbus.String(uri, variant_level=1)
    _respond(self, path, response, results)
    return dbus.ObjectPath(path)


@dbus.service.method(SCREENSHOT, in_signature='sa{sv}', out_signature='o', sender_keyword='sender')
def PickColor(self, _parent_window, options, sender=None):
    path = _object_for(self, 'request', sender, str(options.get('handle_token', 'none')), REQUEST)
    _respond(self, path, 2, dbus.Dictionary({}, signature='sv'))
    return dbus.ObjectPath(path)


@dbus.service.method(SHORTCUTS, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender=None):
    path = _object_for(self, 'request', sender, str(options.get('handle_token', 'none')), REQUEST)
    session = _object_for(self, 'session', sender, str(options.get('session_handle_token', 'none')), SESSION)
    _state['session'] = session
    _respond(self, path, 0, dbus.Dictionary({'session_handle': dbus.ObjectPath(session, variant_level=1)},
                                            signature='sv'))
    return dbus.ObjectPath(path)


def _described(shortcuts):
    out = dbus.Array([], signature='(sa{sv})')
    for shortcut_id, values in shortcuts:
        trigger = str(values.get('preferred_trigger', ''))
        out.append(dbus.Struct((shortcut_id, dbus.Dictionary({
            'description': dbus.String(values.get('description', ''), variant_level=1),
            'trigger_description': dbus.String(trigger, variant_level=1)}, signature='sv'))))
    return out


@dbus.service.method(SHORTCUTS, in_signature='oa(sa{sv})sa{sv}', out_signature='o', sender_keyword='sender')
def BindShortcuts(self, _session_handle, shortcuts, _parent_window, options, sender=None):
    path = _object_for(self, 'request', sender, str(options.get('handle_token', 'none')), REQUEST)
    _state['bound'] = list(shortcuts)
    _respond(self, path, 0, dbus.Dictionary({'shortcuts': dbus.Array(_described(shortcuts), variant_level=1)},
                                            signature='sv'))
    return dbus.ObjectPath(path)


@dbus.service.method(SHORTCUTS, in_signature='oa{sv}', out_signature='o', sender_keyword='sender')
def ListShortcuts(self, _session_handle, options, sender=None):
    path = _object_for(self, 'request', sender, str(options.get('handle_token', 'none')), REQUEST)
    _respond(self, path, 0, dbus.Dictionary({'shortcuts': dbus.Array(_described(_state['bound']),
                                                                     variant_level=1)}, signature='sv'))
    return dbus.ObjectPath(path)


@dbus.service.method(MOCK, in_signature='is', out_signature='')
def SetScreenshotAnswer(_self, response, source):
    _state['response'] = int(response)
    _state['source'] = str(source)


@dbus.service.method(MOCK, in_signature='s', out_signature='')
def Activate(self, shortcut_id):
    now = int(time.time() * 1000000)
    self.EmitSignal(SHORTCUTS, 'Activated', 'osta{sv}',
                    [dbus.ObjectPath(_state['session'] or '/'), shortcut_id, dbus.UInt64(now),
                     dbus.Dictionary({}, signature='sv')])


@dbus.service.method(MOCK, in_signature='', out_signature='a(sa{sv})')
def Bound(_self):
    return dbus.Array(_state['bound'], signature='(sa{sv})')


def _signatures(interface):
    '''Methods and signals of an interface XML: name -> (in, out).'''
    tree = ET.parse(os.path.join(XML_DIR, interface + '.xml'))
    found = {}
    for node in tree.getroot().iter('interface'):
        if node.get('name') != interface:
            continue
        for member in list(node.iter('method')) + list(node.iter('signal')):
            args = member.findall('arg')
            if member.tag == 'signal':
                found[member.get('name')] = ('', ''.join(a.get('type') for a in args))
            else:
                found[member.get('name')] = (''.join(a.get('type') for a in args if a.get('direction', 'in') == 'in'),
                                             ''.join(a.get('type') for a in args if a.get('direction') == 'out'))
    return found


def _check_against_xml():
    mocked = {
        SCREENSHOT: {'Screenshot': Screenshot, 'PickColor': PickColor},
        SHORTCUTS: {'CreateSession': CreateSession, 'BindShortcuts': BindShortcuts, 'ListShortcuts': ListShortcuts},
    }
    # pylint: disable=protected-access
    for interface, methods in mocked.items():
        real = _signatures(interface)
        for name, fn in methods.items():
            mine = (fn._dbus_in_signature, fn._dbus_out_signature)
            if real.get(name) != mine:
                raise RuntimeError(f'{interface}.{name}: mocked as {mine}, the portal has {real.get(name)}')
    signals = {(SHORTCUTS, 'Activated'): 'osta{sv}', (REQUEST, 'Response'): 'ua{sv}'}
    for (interface, name), signature in signals.items():
        if _signatures(interface).get(name) != ('', signature):
            raise RuntimeError(f'{interface}.{name}: sent as {signature}, the portal has '
                               f'{_signatures(interface).get(name)}')


def load(mock, parameters):
    _check_against_xml()
    mock.AddProperties(SCREENSHOT, dbus.Dictionary({'version': dbus.UInt32(2)}, signature='sv'))
    if not parameters.get('NoGlobalShortcuts', False):
        mock.AddProperties(SHORTCUTS, dbus.Dictionary({'version': dbus.UInt32(1)}, signature='sv'))

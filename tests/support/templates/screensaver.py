# SPDX-License-Identifier: GPL-3.0-or-later

'''org.freedesktop.ScreenSaver mock template (session bus)

The freedesktop screen saver service of the desktops:
SetActive(b) -> b, GetActive() -> b, plus Inhibit/UnInhibit.
Parameter "SetActiveResult" (default True) is what SetActive answers.
'''

import dbus

BUS_NAME = 'org.freedesktop.ScreenSaver'
MAIN_OBJ = '/org/freedesktop/ScreenSaver'
MAIN_IFACE = 'org.freedesktop.ScreenSaver'
SYSTEM_BUS = False


def load(mock, parameters):
    result = 'True' if parameters.get('SetActiveResult', True) else 'False'
    mock.active = False
    mock.AddMethods(MAIN_IFACE, [
        ('SetActive', 'b', 'b', f'self.active = bool(args[0]); ret = {result}'),
        ('GetActive', '', 'b', 'ret = self.active'),
        ('GetActiveTime', '', 'u', 'ret = 0'),
        ('Inhibit', 'ss', 'u', 'ret = 1'),
        ('UnInhibit', 'u', '', ''),
    ])
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({}, signature='sv'))

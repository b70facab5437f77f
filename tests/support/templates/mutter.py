# SPDX-License-Identifier: GPL-3.0-or-later

'''GNOME Mutter display configuration mock template (session bus)

org.gnome.Mutter.DisplayConfig at /org/gnome/Mutter/DisplayConfig with its
read-write property PowerSaveMode (i: 0 on, 1 standby, 2 suspend, 3 off),
0 at start.
'''

import dbus

BUS_NAME = 'org.gnome.Mutter.DisplayConfig'
MAIN_OBJ = '/org/gnome/Mutter/DisplayConfig'
MAIN_IFACE = 'org.gnome.Mutter.DisplayConfig'
SYSTEM_BUS = False


def load(mock, _parameters):
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'PowerSaveMode': dbus.Int32(0),
        'PanelOrientationManaged': False,
    }, signature='sv'))

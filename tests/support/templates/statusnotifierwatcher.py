# SPDX-License-Identifier: GPL-3.0-or-later

'''org.kde.StatusNotifierWatcher mock template (session bus)

The StatusNotifierItem tray of current desktops (KDE Plasma, GNOME with the
AppIndicator extension) as a program sees it: a watcher with a host, where
the program registers its item (recorded among the calls). The item's
Activate(x, y) is what the desktop calls for a left click.
'''

import dbus

BUS_NAME = 'org.kde.StatusNotifierWatcher'
MAIN_OBJ = '/StatusNotifierWatcher'
MAIN_IFACE = 'org.kde.StatusNotifierWatcher'
SYSTEM_BUS = False


def load(mock, _parameters):
    mock.AddMethods(MAIN_IFACE, [
        ('RegisterStatusNotifierItem', 's', '', ''),
        ('RegisterStatusNotifierHost', 's', '', ''),
    ])
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'RegisteredStatusNotifierItems': dbus.Array([], signature='s'),
        'IsStatusNotifierHostRegistered': dbus.Boolean(True),
        'ProtocolVersion': dbus.Int32(0),
    }, signature='sv'))

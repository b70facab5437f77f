# SPDX-License-Identifier: GPL-3.0-or-later

'''Display manager mock template (system bus)

org.freedesktop.DisplayManager with one seat object
/org/freedesktop/DisplayManager/Seat0 (interface
org.freedesktop.DisplayManager.Seat: SwitchToGreeter, SwitchToUser,
SwitchToGuest, Lock). The calls are recorded on the seat object.
'''

import dbus

BUS_NAME = 'org.freedesktop.DisplayManager'
MAIN_OBJ = '/org/freedesktop/DisplayManager'
MAIN_IFACE = 'org.freedesktop.DisplayManager'
SYSTEM_BUS = True

SEAT_PATH = '/org/freedesktop/DisplayManager/Seat0'
SEAT_IFACE = 'org.freedesktop.DisplayManager.Seat'


def load(mock, _parameters):
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'Seats': dbus.Array([dbus.ObjectPath(SEAT_PATH)], signature='o'),
        'Sessions': dbus.Array([], signature='o'),
    }, signature='sv'))
    mock.AddObject(SEAT_PATH, SEAT_IFACE, {
        'CanSwitch': True,
        'HasGuestAccount': False,
        'Sessions': dbus.Array([], signature='o'),
    }, [
        ('SwitchToGreeter', '', '', ''),
        ('SwitchToUser', 'ss', '', ''),
        ('SwitchToGuest', 's', '', ''),
        ('Lock', '', '', ''),
    ])

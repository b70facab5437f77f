# SPDX-License-Identifier: GPL-3.0-or-later

'''Desktop session manager mock template (session bus)

org.gnome.SessionManager at /org/gnome/SessionManager, as the GNOME, MATE
and Cinnamon session managers offer it: Logout(u mode), Shutdown(),
Reboot(), CanShutdown() -> b, IsInhibited(u) -> b, Inhibit/Uninhibit.
'''

import dbus

BUS_NAME = 'org.gnome.SessionManager'
MAIN_OBJ = '/org/gnome/SessionManager'
MAIN_IFACE = 'org.gnome.SessionManager'
SYSTEM_BUS = False


def load(mock, _parameters):
    mock.AddMethods(MAIN_IFACE, [
        ('Logout', 'u', '', ''),
        ('Shutdown', '', '', ''),
        ('Reboot', '', '', ''),
        ('CanShutdown', '', 'b', 'ret = True'),
        ('IsInhibited', 'u', 'b', 'ret = False'),
        ('Inhibit', 'susu', 'u', 'ret = 1'),
        ('Uninhibit', 'u', '', ''),
    ])
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'SessionName': 'quellwatt-test',
        'SessionIsActive': True,
    }, signature='sv'))

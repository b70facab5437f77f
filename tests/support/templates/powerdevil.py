# SPDX-License-Identifier: GPL-3.0-or-later

'''KDE PowerDevil mock template (session bus)

org.kde.Solid.PowerManagement with its DPMS action object
/org/kde/Solid/PowerManagement/Actions/DPMSControl, interface
org.kde.Solid.PowerManagement.Actions.DPMSControl: turnOffScreen() as
Plasma 6 has it. Parameter "Plasma5" (default False): the action object
without that method, as PowerDevil of Plasma 5 answers it (an error).
The calls of the action are recorded on its own object.
'''

import dbus

BUS_NAME = 'org.kde.Solid.PowerManagement'
MAIN_OBJ = '/org/kde/Solid/PowerManagement'
MAIN_IFACE = 'org.kde.Solid.PowerManagement'
SYSTEM_BUS = False

DPMS_OBJ = '/org/kde/Solid/PowerManagement/Actions/DPMSControl'
DPMS_IFACE = 'org.kde.Solid.PowerManagement.Actions.DPMSControl'


def load(mock, parameters):
    mock.AddMethods(MAIN_IFACE, [('refreshStatus', '', '', '')])
    methods = [] if parameters.get('Plasma5', False) else [('turnOffScreen', '', '', '')]
    mock.AddObject(DPMS_OBJ, DPMS_IFACE, dbus.Dictionary({}, signature='sv'), methods)

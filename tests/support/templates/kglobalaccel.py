# SPDX-License-Identifier: GPL-3.0-or-later

'''KDE global shortcuts daemon mock template (session bus)

org.kde.kglobalaccel with the component object of PowerDevil,
/component/org_kde_powerdevil, interface org.kde.kglobalaccel.Component:
invokeShortcut(s name). Its calls are recorded on that object.
'''

import dbus

BUS_NAME = 'org.kde.kglobalaccel'
MAIN_OBJ = '/kglobalaccel'
MAIN_IFACE = 'org.kde.KGlobalAccel'
SYSTEM_BUS = False

COMPONENT_OBJ = '/component/org_kde_powerdevil'
COMPONENT_IFACE = 'org.kde.kglobalaccel.Component'


def load(mock, _parameters):
    mock.AddMethods(MAIN_IFACE, [('allComponents', '', 'ao', 'ret = []')])
    mock.AddObject(COMPONENT_OBJ, COMPONENT_IFACE, dbus.Dictionary({}, signature='sv'),
                   [('invokeShortcut', 's', '', '')])

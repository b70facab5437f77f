<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Quellwatt</source>
        <translation>Über Quellwatt</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Power control from the notification area: shutdown, restart, logoff, sleep and hibernation, screen lock and screen saver, favourite power plans, a battery display, a timer for any command, a CPU idle meter, screenshots, hot keys and a remote-control web page.</source>
        <translation>Energieverwaltung aus dem Benachrichtigungsfeld: Herunterfahren, Neustart, Abmelden, Bereitschaft und Ruhezustand, Bildschirmsperre und Bildschirmschoner, bevorzugte Energieprofile, eine Akkuanzeige, ein Zeitgeber für beliebige Befehle, eine CPU-Leerlaufanzeige, Bildschirmfotos, Tastenkürzel und eine Fernsteuerungs-Webseite.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later), with no warranty.</source>
        <translation>Freie Software unter der GNU General Public License, Version 3 oder später (GPL-3.0-or-later), ohne jede Gewährleistung.</translation>
    </message>
</context>
<context>
    <name>BatteryPanelView</name>
    <message>
        <source>Power source</source>
        <translation>Stromquelle</translation>
    </message>
    <message>
        <source>Source</source>
        <extracomment>under a picture 32 pixels wide, in a narrow font</extracomment>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Battery charge level</source>
        <translation>Akkuladestand</translation>
    </message>
    <message>
        <source>Charge</source>
        <extracomment>under a picture 32 pixels wide, in a narrow font</extracomment>
        <translation>Akku</translation>
    </message>
    <message>
        <source>Power source:</source>
        <translation>Stromquelle:</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Battery status:</source>
        <translation>Akkustatus:</translation>
    </message>
    <message>
        <source>Battery  left:</source>
        <translation>Akku  Rest:</translation>
    </message>
</context>
<context>
    <name>BatteryStatus</name>
    <message>
        <source>%1:%2:%3 d:h:m</source>
        <translation>%1:%2:%3 T:h:m</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
    <message>
        <source>Plugged in</source>
        <translation>Netzbetrieb</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>charging</source>
        <translation>lädt</translation>
    </message>
    <message>
        <source>not charging</source>
        <translation>lädt nicht</translation>
    </message>
    <message>
        <source>No battery</source>
        <translation>Kein Akku</translation>
    </message>
    <message>
        <source>ZOL - Battery %1%</source>
        <translation>ZOL - Akku %1 %</translation>
    </message>
    <message>
        <source>ZOL - Battery Unknown</source>
        <translation>ZOL - Akku unbekannt</translation>
    </message>
    <message>
        <source> left</source>
        <translation> übrig</translation>
    </message>
</context>
<context>
    <name>ConfigDialog</name>
    <message>
        <source>the system's CA store</source>
        <translation>die CA-Zertifikate des Systems</translation>
    </message>
    <message>
        <source>Select a CA file</source>
        <translation>CA-Datei wählen</translation>
    </message>
    <message>
        <source>CA file</source>
        <translation>CA-Datei</translation>
    </message>
    <message>
        <source>ZOL Configuration</source>
        <translation>ZOL-Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Power Plans</source>
        <translation>Energieprofile</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Bildschirmfotos</translation>
    </message>
    <message>
        <source>RemoteControl</source>
        <translation>Fernsteuerung</translation>
    </message>
    <message>
        <source>Timer / CPU idle</source>
        <translation>Zeitgeber / CPU-Leerlauf</translation>
    </message>
    <message>
        <source>Hot keys</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Start with Windows and settings location</source>
        <translation>Beim Anmelden starten und Ort der Einstellungen</translation>
    </message>
    <message>
        <source>Do not start automatically, settings for current user</source>
        <translation>Nicht automatisch starten, Einstellungen für diesen Benutzer</translation>
    </message>
    <message>
        <source>Do not start automatically, settings for all users</source>
        <translation>Nicht automatisch starten, Einstellungen für alle Benutzer</translation>
    </message>
    <message>
        <source>Run for this user only, settings for this user</source>
        <translation>Nur für diesen Benutzer starten, Einstellungen für diesen Benutzer</translation>
    </message>
    <message>
        <source>Run for all users, settings for all users</source>
        <translation>Für alle Benutzer starten, Einstellungen für alle Benutzer</translation>
    </message>
    <message>
        <source>Don't show power plans (needs restart)</source>
        <translation>Energieprofile nicht anzeigen (Neustart nötig)</translation>
    </message>
    <message>
        <source>Don't show battery charge information</source>
        <translation>Akkuladestand nicht anzeigen</translation>
    </message>
    <message>
        <source>Hide main window when using Red Power Button</source>
        <translation>Hauptfenster beim roten Ein/Aus-Knopf ausblenden</translation>
    </message>
    <message>
        <source>Find .*exe or *.cmd file</source>
        <translation>Programm oder Skript suchen</translation>
    </message>
    <message>
        <source>Command line for tray icon double click (blank = no action)</source>
        <translation>Befehl beim Doppelklick auf das Symbol (leer = nichts)</translation>
    </message>
    <message>
        <source>About Quellwatt</source>
        <translation>Über Quellwatt</translation>
    </message>
    <message>
        <source>Reset all parameters to default</source>
        <translation>Alle Einstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>Power plan name</source>
        <translation>Name des Energieprofils</translation>
    </message>
    <message>
        <source>Power plan GUID</source>
        <translation>Kennung des Energieprofils</translation>
    </message>
    <message>
        <source>Power plan %1 name</source>
        <translation>Name von Energieprofil %1</translation>
    </message>
    <message>
        <source>Power plan %1 GUID</source>
        <translation>Kennung von Energieprofil %1</translation>
    </message>
    <message>
        <source>Update available plans table</source>
        <translation>Liste der Energieprofile aktualisieren</translation>
    </message>
    <message>
        <source>Power Plan GUID</source>
        <translation>Kennung des Energieprofils</translation>
    </message>
    <message>
        <source>Set as favorite Power Plan %1</source>
        <translation>Als bevorzugtes Energieprofil %1 setzen</translation>
    </message>
    <message>
        <source>Your favorite three power plans (for advanced users only!):</source>
        <translation>Ihre drei bevorzugten Energieprofile (nur für Fortgeschrittene!):</translation>
    </message>
    <message>
        <source>All power plans (right click to set power plan as favorite):</source>
        <translation>Alle Energieprofile (Rechtsklick wählt ein bevorzugtes):</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Autosave screenshots (no filename confirmation)</source>
        <translation>Bildschirmfotos ohne Nachfrage speichern</translation>
    </message>
    <message>
        <source>Default folder for screenshots</source>
        <translation>Ordner für Bildschirmfotos</translation>
    </message>
    <message>
        <source>File name (datetime formatted)</source>
        <translation>Dateiname (mit Datum/Zeit)</translation>
    </message>
    <message>
        <source>Pre-capture time (milliseconds)</source>
        <translation>Verzögerung vor der Aufnahme (ms)</translation>
    </message>
    <message>
        <source>JPG quality (0=min, 100=max)</source>
        <translation>JPG-Qualität (0=min, 100=max)</translation>
    </message>
    <message>
        <source>Screenshot timer (seconds)</source>
        <translation>Aufnahme-Intervall (Sekunden)</translation>
    </message>
    <message>
        <source>Execute timer N times</source>
        <translation>Anzahl der Aufnahmen N</translation>
    </message>
    <message>
        <source>No confirmations if N&gt;1</source>
        <translation>Keine Nachfrage bei N&gt;1</translation>
    </message>
    <message>
        <source>Start server automatically</source>
        <translation>Server automatisch starten</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Test (localhost)</source>
        <translation>Testen (localhost)</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Peak</source>
        <translation>Spitze</translation>
    </message>
    <message>
        <source>CPU idle threshold, %</source>
        <translation>CPU-Leerlaufschwelle, %</translation>
    </message>
    <message>
        <source>CPU measurement mode</source>
        <translation>CPU-Messart</translation>
    </message>
    <message>
        <source>Test period, seconds</source>
        <translation>Messzeitraum, Sekunden</translation>
    </message>
    <message>
        <source>Timer max away time, minutes</source>
        <translation>Zeitgeber: max. Verspätung, Minuten</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Show the password</source>
        <translation>Passwort zeigen</translation>
    </message>
    <message>
        <source>HTTPS: the certificate is made when the server first starts.</source>
        <translation>HTTPS: Das Zertifikat wird beim ersten Start des Servers erstellt.</translation>
    </message>
    <message>
        <source>HTTPS certificate fingerprint (SHA-256):</source>
        <translation>Fingerabdruck des HTTPS-Zertifikats (SHA-256):</translation>
    </message>
    <message>
        <source>This computer has no network address for a phone to reach.</source>
        <translation>Dieser Rechner hat keine Netzwerkadresse, unter der ein Telefon ihn erreicht.</translation>
    </message>
    <message>
        <source>QR code of %1</source>
        <translation>QR-Code von %1</translation>
    </message>
    <message>
        <source>The phone page, on this network:</source>
        <translation>Die Telefonseite, in diesem Netzwerk:</translation>
    </message>
    <message>
        <source>Home automation</source>
        <translation>Hausautomation</translation>
    </message>
    <message>
        <source>Connect to an MQTT broker</source>
        <translation>Mit einem MQTT-Broker verbinden</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testen</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>Node name</source>
        <translation>Name des Knotens</translation>
    </message>
    <message>
        <source>Discovery prefix</source>
        <translation>Erkennungspräfix</translation>
    </message>
    <message>
        <source>Off.</source>
        <translation>Aus.</translation>
    </message>
    <message>
        <source>No broker: enter its host name or address.</source>
        <translation>Kein Broker: Geben Sie seinen Hostnamen oder seine Adresse ein.</translation>
    </message>
    <message>
        <source>Testing ...</source>
        <translation>Test läuft ...</translation>
    </message>
</context>
<context>
    <name>ConfigLogic</name>
    <message>
        <source>You should fill the power plans table completely!</source>
        <translation>Bitte füllen Sie die Tabelle der Energieprofile vollständig aus!</translation>
    </message>
    <message>
        <source>The settings could not be saved: the settings file cannot be written.</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: die Einstellungsdatei ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source> They are kept until the program ends and saved then if possible.</source>
        <translation> Sie bleiben bis zum Programmende erhalten und werden dann, wenn möglich, gespeichert.</translation>
    </message>
    <message>
        <source>To disable power plan management you need to close ZOL right now. Is it OK?</source>
        <translation>Um die Verwaltung der Energieprofile abzuschalten, muss ZOL jetzt beendet werden. Einverstanden?</translation>
    </message>
    <message>
        <source>To enable power plan management you need to close ZOL right now. Is it OK?</source>
        <translation>Um die Verwaltung der Energieprofile einzuschalten, muss ZOL jetzt beendet werden. Einverstanden?</translation>
    </message>
    <message>
        <source>PP management is on again...</source>
        <translation>Die Verwaltung der Energieprofile ist wieder an ...</translation>
    </message>
    <message>
        <source>PP management is off again...</source>
        <translation>Die Verwaltung der Energieprofile ist wieder aus ...</translation>
    </message>
    <message>
        <source>This will reset all settings except hotkey list to default values. Proceed?</source>
        <translation>Alle Einstellungen außer den Tastenkürzeln werden auf ihre Standardwerte zurückgesetzt. Fortfahren?</translation>
    </message>
</context>
<context>
    <name>ConfirmationWindow</name>
    <message>
        <source>ZOL timer is going to execute the following task:</source>
        <translation>Der ZOL-Zeitgeber führt gleich diese Aufgabe aus:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK (%1)</source>
        <translation>OK (%1)</translation>
    </message>
    <message>
        <source>ZOL Timer Confirmation</source>
        <translation>ZOL-Zeitgeber: Bestätigung</translation>
    </message>
</context>
<context>
    <name>CpuMeter</name>
    <message>
        <source>ZOL Timer execution (cpuidle handler).</source>
        <translation>ZOL-Zeitgeber ausgeführt (CPU-Leerlauf).</translation>
    </message>
    <message>
        <source>Run now </source>
        <translation>Jetzt ausführen: </translation>
    </message>
    <message>
        <source>Don't run </source>
        <translation>Nicht ausführen: </translation>
    </message>
</context>
<context>
    <name>CpuMeterWindow</name>
    <message>
        <source>ZOL CPU METER</source>
        <translation>ZOL-CPU-ANZEIGE</translation>
    </message>
    <message>
        <source>Hide this window (active tasks are not disabled)</source>
        <translation>Fenster ausblenden (laufende Aufgaben bleiben aktiv)</translation>
    </message>
    <message>
        <source>Run the task now</source>
        <translation>Aufgabe jetzt ausführen</translation>
    </message>
    <message>
        <source>Cancel the task</source>
        <translation>Aufgabe abbrechen</translation>
    </message>
    <message>
        <source>Current:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Aktuell:</translation>
    </message>
    <message>
        <source>Current average CPU load for all processors (cores)</source>
        <translation>Aktuelle mittlere CPU-Last aller Prozessoren (Kerne)</translation>
    </message>
    <message>
        <source>Avg:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Mittel:</translation>
    </message>
    <message>
        <source>Average CPU load during the test period</source>
        <translation>Mittlere CPU-Last im Messzeitraum</translation>
    </message>
    <message>
        <source>Peak:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Spitze:</translation>
    </message>
    <message>
        <source>The highest CPU load during the test period</source>
        <translation>Höchste CPU-Last im Messzeitraum</translation>
    </message>
    <message>
        <source>Tst per:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Messz.:</translation>
    </message>
    <message>
        <source>Test period in seconds</source>
        <translation>Messzeitraum in Sekunden</translation>
    </message>
    <message>
        <source>Thrshld:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Schw.:</translation>
    </message>
    <message>
        <source>Idle threshold (lower cpu load means the system is idle; P=peak, A=average)</source>
        <translation>Leerlaufschwelle (geringere CPU-Last heißt Leerlauf; P=Spitze, A=Mittel)</translation>
    </message>
</context>
<context>
    <name>DesktopConfigPrompts</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Certificates (*.pem *.crt *.cer)</source>
        <translation>Zertifikate (*.pem *.crt *.cer)</translation>
    </message>
    <message>
        <source>Select a CA file</source>
        <translation>CA-Datei wählen</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Ordner wählen</translation>
    </message>
</context>
<context>
    <name>FindExe</name>
    <message>
        <source>Select an executable</source>
        <translation>Ein Programm wählen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>HotkeyBindings</name>
    <message>
        <source>Hot keys need an X11 display: none of them is active.</source>
        <translation>Tastenkürzel brauchen eine X11-Anzeige: keines ist aktiv.</translation>
    </message>
    <message>
        <source>Unable to register hotkey </source>
        <translation>Tastenkürzel kann nicht belegt werden: </translation>
    </message>
    <message>
        <source>Hot keys are not active</source>
        <translation>Tastenkürzel sind nicht aktiv</translation>
    </message>
    <message>
        <source>Global hot keys need an X11 session or a desktop that offers the global shortcuts portal (org.freedesktop.portal.GlobalShortcuts), which this Wayland session does not.
Bind the commands as custom shortcuts in the desktop's keyboard settings instead, for example "%1 lockworkstation" or "%1 turnscreenoff".</source>
        <translation>Globale Tastenkürzel brauchen eine X11-Sitzung oder eine Arbeitsumgebung mit dem Portal für globale Tastenkürzel (org.freedesktop.portal.GlobalShortcuts), das diese Wayland-Sitzung nicht bietet.
Legen Sie die Befehle stattdessen in den Tastatureinstellungen der Arbeitsumgebung als eigene Tastenkürzel an, zum Beispiel "%1 lockworkstation" oder "%1 turnscreenoff".</translation>
    </message>
</context>
<context>
    <name>HotkeyEditorPage</name>
    <message>
        <source>Hot keys</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Keycode</source>
        <translation>Tastencode</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Assign key codes here</source>
        <translation>Hier Tastencodes zuweisen</translation>
    </message>
    <message>
        <source>Press a key combination to assign its codes</source>
        <translation>Drücken Sie eine Tastenkombination, um ihre Codes zuzuweisen</translation>
    </message>
    <message>
        <source>Find .*exe or *.cmd file</source>
        <translation>Programm oder Skript suchen</translation>
    </message>
    <message>
        <source>Add new</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Update selected</source>
        <translation>Auswahl ändern</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Auswahl löschen</translation>
    </message>
    <message>
        <source>Mod</source>
        <translation>Mod</translation>
    </message>
    <message>
        <source>Vk</source>
        <translation>Vk</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Befehl:</translation>
    </message>
</context>
<context>
    <name>HotkeyList</name>
    <message>
        <source>Command line should not be empty!</source>
        <translation>Der Befehl darf nicht leer sein!</translation>
    </message>
    <message>
        <source>Keycodes should be integer!</source>
        <translation>Tastencodes müssen ganze Zahlen sein!</translation>
    </message>
    <message>
        <source>This hotkey is already assigned</source>
        <translation>Dieses Tastenkürzel ist schon belegt</translation>
    </message>
    <message>
        <source>Nothing is selected in the table!</source>
        <translation>In der Tabelle ist nichts ausgewählt!</translation>
    </message>
    <message>
        <source>This hotkey is already assigned!</source>
        <translation>Dieses Tastenkürzel ist schon belegt!</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Zeitgeber</translation>
    </message>
    <message>
        <source>Power menu</source>
        <translation>Energiemenü</translation>
    </message>
    <message>
        <source>Timer is active. Click HERE to stop it.</source>
        <translation>Der Zeitgeber läuft. HIER klicken, um ihn anzuhalten.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Power Saver</source>
        <translation>Energiesparen</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Ausgeglichen</translation>
    </message>
    <message>
        <source>High Performance</source>
        <translation>Höchstleistung</translation>
    </message>
    <message>
        <source>ZOL MENU</source>
        <translation>ZOL-MENÜ</translation>
    </message>
    <message>
        <source>Show/hide main window</source>
        <translation>Hauptfenster zeigen/verbergen</translation>
    </message>
    <message>
        <source>Show/hide CPU meter</source>
        <translation>CPU-Anzeige zeigen/verbergen</translation>
    </message>
    <message>
        <source>Screenshot menu</source>
        <translation>Bildschirmfotos</translation>
    </message>
    <message>
        <source>Save screenshot to clipboard now (PrintScreen)</source>
        <translation>Bildschirmfoto jetzt in die Zwischenablage (Druck)</translation>
    </message>
    <message>
        <source>Save JPG screenshot now</source>
        <translation>JPG-Bildschirmfoto jetzt speichern</translation>
    </message>
    <message>
        <source>Save BMP screenshot now</source>
        <translation>BMP-Bildschirmfoto jetzt speichern</translation>
    </message>
    <message>
        <source>Save screenshot to clipboard using timer</source>
        <translation>Bildschirmfoto zeitgesteuert in die Zwischenablage</translation>
    </message>
    <message>
        <source>Save JPG screenshot(s) using timer</source>
        <translation>JPG-Bildschirmfoto(s) zeitgesteuert speichern</translation>
    </message>
    <message>
        <source>Save BMP screenshot(s) using timer</source>
        <translation>BMP-Bildschirmfoto(s) zeitgesteuert speichern</translation>
    </message>
    <message>
        <source>Stop timer</source>
        <translation>Zeitsteuerung anhalten</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>MainWindowLogic</name>
    <message>
        <source>The main window is hidden and the program runs on. Start Quellwatt again (the command zol) to bring the window back; "Exit" in its power menu ends the program.</source>
        <translation>Das Hauptfenster ist verborgen, das Programm läuft weiter. Starten Sie Quellwatt erneut (der Befehl zol), um das Fenster zurückzuholen; "Beenden" in seinem Energiemenü beendet das Programm.</translation>
    </message>
    <message>
        <source>Active screensaver was not specified!</source>
        <translation>Es ist kein Bildschirmschoner eingerichtet!</translation>
    </message>
    <message>
        <source>No power settings program of this desktop was found (looked for %1).</source>
        <translation>Kein Programm für die Energieeinstellungen dieser Arbeitsumgebung gefunden (gesucht: %1).</translation>
    </message>
</context>
<context>
    <name>Manual</name>
    <message>
        <source>No web browser could be started to show the help. The manual is the file </source>
        <translation>Es konnte kein Webbrowser für die Hilfe gestartet werden. Das Handbuch ist die Datei </translation>
    </message>
    <message>
        <source>Help file was not found. Please refer to online help at </source>
        <translation>Die Hilfedatei wurde nicht gefunden. Bitte lesen Sie die Online-Hilfe unter </translation>
    </message>
</context>
<context>
    <name>MqttConnection</name>
    <message>
        <source>The broker closed the connection.</source>
        <translation>Der Broker hat die Verbindung geschlossen.</translation>
    </message>
    <message>
        <source>The broker did not answer.</source>
        <translation>Der Broker hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>The connection was lost.</source>
        <translation>Die Verbindung ist abgebrochen.</translation>
    </message>
</context>
<context>
    <name>MqttLink</name>
    <message>
        <source>Off.</source>
        <translation>Aus.</translation>
    </message>
    <message>
        <source>Connecting to %1 ...</source>
        <translation>Verbindung mit %1 ...</translation>
    </message>
    <message>
        <source>Connected to %1 as "%2".</source>
        <translation>Mit %1 verbunden als "%2".</translation>
    </message>
    <message>
        <source>Not connected to %1 (%2). Next try in %3 s.</source>
        <translation>Nicht mit %1 verbunden (%2). Nächster Versuch in %3 s.</translation>
    </message>
    <message>
        <source>MQTT cannot be used: %1</source>
        <translation>MQTT ist nicht verfügbar: %1</translation>
    </message>
</context>
<context>
    <name>MqttProbe</name>
    <message>
        <source>%1 did not answer within %2 s.</source>
        <translation>%1 hat nicht innerhalb von %2 s geantwortet.</translation>
    </message>
    <message>
        <source>Connected to %1: the broker accepted this machine.</source>
        <translation>Mit %1 verbunden: Der Broker hat diesen Rechner angenommen.</translation>
    </message>
    <message>
        <source>Could not connect to %1: %2</source>
        <translation>Keine Verbindung mit %1: %2</translation>
    </message>
    <message>
        <source>MQTT cannot be used: %1</source>
        <translation>MQTT ist nicht verfügbar: %1</translation>
    </message>
</context>
<context>
    <name>PortalScreenGrabber</name>
    <message>
        <source>The desktop's screenshot portal refused the picture.</source>
        <translation>Das Bildschirmfoto-Portal der Arbeitsumgebung hat das Bild verweigert.</translation>
    </message>
    <message>
        <source>The desktop's screenshot portal did not answer in time.</source>
        <translation>Das Bildschirmfoto-Portal der Arbeitsumgebung hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The desktop's screenshot portal ended before it answered.</source>
        <translation>Das Bildschirmfoto-Portal der Arbeitsumgebung wurde vor seiner Antwort beendet.</translation>
    </message>
    <message>
        <source>The picture of the desktop's screenshot portal could not be read.</source>
        <translation>Das Bild des Bildschirmfoto-Portals konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>PowerCommand</name>
    <message>
        <source>Shutdown</source>
        <translation>Herunterfahren</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Bereitschaft</translation>
    </message>
    <message>
        <source>Hibernate</source>
        <translation>Ruhezustand</translation>
    </message>
    <message>
        <source>Logoff</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Lock Workstation</source>
        <translation>Bildschirm sperren</translation>
    </message>
    <message>
        <source>Switch User</source>
        <translation>Benutzer wechseln</translation>
    </message>
    <message>
        <source>Turn Screen Off</source>
        <translation>Bildschirm ausschalten</translation>
    </message>
    <message>
        <source>Force Shutdown</source>
        <translation>Sofort herunterfahren</translation>
    </message>
    <message>
        <source>Force Restart</source>
        <translation>Sofort neu starten</translation>
    </message>
    <message>
        <source>Force Logoff</source>
        <translation>Sofort abmelden</translation>
    </message>
    <message>
        <source>Abort Emergency Shutdown</source>
        <translation>Notabschaltung abbrechen</translation>
    </message>
    <message>
        <source>Run Screensaver</source>
        <translation>Bildschirmschoner starten</translation>
    </message>
    <message>
        <source>-&gt; Power Settings</source>
        <translation>-&gt; Energieeinstellungen</translation>
    </message>
</context>
<context>
    <name>PowerPlanPanel</name>
    <message>
        <source>Active power plan</source>
        <translation>Aktives Energieprofil</translation>
    </message>
</context>
<context>
    <name>RemoteSite</name>
    <message>
        <source>a minute</source>
        <translation>eine Minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>Remote control: %1 wrong passwords from %2. Its requests are refused for %3.</source>
        <translation>Fernsteuerung: %1 falsche Passwörter von %2. Anfragen von dort werden %3 lang abgewiesen.</translation>
    </message>
</context>
<context>
    <name>SaveScreenshotDialog</name>
    <message>
        <source>Save screenshot file</source>
        <translation>Bildschirmfoto speichern</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>JPEGs (*.jpg)</source>
        <translation>JPEG-Bilder (*.jpg)</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
</context>
<context>
    <name>Scheduler</name>
    <message>
        <source>ZOL Timer disabled!</source>
        <translation>ZOL-Zeitgeber abgeschaltet!</translation>
    </message>
    <message>
        <source>The scheduled date and time timer_datetime="</source>
        <translation>Der geplante Zeitpunkt timer_datetime="</translation>
    </message>
    <message>
        <source>" could not be read (was it written under another language or region?), so this task will not be executed. Set it again in the Timer dialog.</source>
        <translation>" konnte nicht gelesen werden (unter einer anderen Sprache oder Region geschrieben?), daher wird diese Aufgabe nicht ausgeführt. Stellen Sie sie im Zeitgeber-Fenster neu ein.</translation>
    </message>
    <message>
        <source>ZOL Timer expired and won't run!</source>
        <translation>ZOL-Zeitgeber abgelaufen, die Aufgabe läuft nicht!</translation>
    </message>
    <message>
        <source>This task will not be executed because the computer was unavailable at that time!</source>
        <translation>Diese Aufgabe wird nicht ausgeführt, weil der Rechner zu diesem Zeitpunkt nicht lief!</translation>
    </message>
    <message>
        <source>Scheduled datetime </source>
        <translation>Geplant für </translation>
    </message>
    <message>
        <source>Execution datetime </source>
        <translation>Ausgeführt am </translation>
    </message>
    <message>
        <source>ZOL Timer execution.</source>
        <translation>ZOL-Zeitgeber ausgeführt.</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Zeitgeber</translation>
    </message>
    <message>
        <source>Timer scheduled to </source>
        <translation>Zeitgeber gestellt auf </translation>
    </message>
    <message>
        <source>waiting for </source>
        <translation>warte, bis </translation>
    </message>
    <message>
        <source>Timer: </source>
        <translation>Zeitgeber: </translation>
    </message>
</context>
<context>
    <name>ScreenshotTaker</name>
    <message>
        <source>Screenshots need an X11 session or a Wayland desktop with a screenshot portal: this session has no screen that the program may read.</source>
        <translation>Bildschirmfotos brauchen eine X11-Sitzung oder eine Wayland-Arbeitsumgebung mit Bildschirmfoto-Portal: in dieser Sitzung darf das Programm keinen Bildschirm lesen.</translation>
    </message>
    <message>
        <source>Screenshots in a Wayland session are taken through the desktop's screenshot portal (org.freedesktop.portal.Screenshot, from xdg-desktop-portal), and none answers in this session.</source>
        <translation>Bildschirmfotos entstehen in einer Wayland-Sitzung über das Bildschirmfoto-Portal der Arbeitsumgebung (org.freedesktop.portal.Screenshot, aus xdg-desktop-portal), und in dieser Sitzung antwortet keines.</translation>
    </message>
    <message>
        <source>Error saving BMP screenshot, check filename mask.</source>
        <translation>Fehler beim Speichern des BMP-Bildschirmfotos, bitte die Dateinamen-Vorlage prüfen.</translation>
    </message>
    <message>
        <source>Error saving JPG screenshot, check filename mask.</source>
        <translation>Fehler beim Speichern des JPG-Bildschirmfotos, bitte die Dateinamen-Vorlage prüfen.</translation>
    </message>
    <message>
        <source>Unable to create directory</source>
        <translation>Der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The screen could not be read.</source>
        <translation>Der Bildschirm konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>''%1'' is not a valid integer value</source>
        <translation>''%1'' ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>Invalid data type for '%1'</source>
        <translation>Ungültiger Datentyp für '%1'</translation>
    </message>
    <message>
        <source>The settings were not saved: the %1 %2 is read-only.</source>
        <translation>Die Einstellungen wurden nicht gespeichert: %1 %2 ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>der Ordner</translation>
    </message>
    <message>
        <source>settings file</source>
        <translation>die Einstellungsdatei</translation>
    </message>
    <message>
        <source>The settings were not saved to %1 (%2).</source>
        <translation>Die Einstellungen wurden nicht in %1 gespeichert (%2).</translation>
    </message>
    <message>
        <source>The settings file '%1' is damaged at line %2: "%3"</source>
        <translation>Die Einstellungsdatei '%1' ist in Zeile %2 beschädigt: "%3"</translation>
    </message>
</context>
<context>
    <name>StartupOptions</name>
    <message>
        <source>Do not start automatically, settings for current user</source>
        <translation>Nicht automatisch starten, Einstellungen für diesen Benutzer</translation>
    </message>
    <message>
        <source>Do not start automatically, settings for all users</source>
        <translation>Nicht automatisch starten, Einstellungen für alle Benutzer</translation>
    </message>
    <message>
        <source>Run for this user only, settings for this user</source>
        <translation>Nur für diesen Benutzer starten, Einstellungen für diesen Benutzer</translation>
    </message>
    <message>
        <source>Run for all users, settings for all users</source>
        <translation>Für alle Benutzer starten, Einstellungen für alle Benutzer</translation>
    </message>
    <message>
        <source>The settings for all users could not be saved to %1: there is no write access to it. The settings were kept for the current user.</source>
        <translation>Die Einstellungen für alle Benutzer konnten nicht in %1 gespeichert werden: keine Schreibrechte. Die Einstellungen bleiben für diesen Benutzer erhalten.</translation>
    </message>
</context>
<context>
    <name>TimerDialog</name>
    <message>
        <source>This timer is designed to execute any application on desired time. Select an EXE or CMD file or use dropdown listbox to select any of ZOL power features.</source>
        <translation>Dieser Zeitgeber führt ein beliebiges Programm zur gewünschten Zeit aus. Wählen Sie ein Programm oder Skript, oder wählen Sie in der Liste eine der Energiefunktionen von ZOL.</translation>
    </message>
    <message>
        <source> Timer configuration </source>
        <translation> Zeitgeber </translation>
    </message>
    <message>
        <source>Command line</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Look for exe or cmd file</source>
        <translation>Programm oder Skript suchen</translation>
    </message>
    <message>
        <source>Test right now</source>
        <translation>Jetzt testen</translation>
    </message>
    <message>
        <source>Show warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>seconds before task runs (0 = no warning)</source>
        <translation>Sekunden vor der Ausführung (0 = keine)</translation>
    </message>
    <message>
        <source>Countdown calculation:</source>
        <translation>Countdown-Rechner:</translation>
    </message>
    <message>
        <source>Click here to read important information!</source>
        <translation>Hier klicken für wichtige Hinweise!</translation>
    </message>
    <message>
        <source>Execution date and time: </source>
        <translation>Ausführung am: </translation>
    </message>
    <message>
        <source>Execute only when computer is idle</source>
        <translation>Nur ausführen, wenn der Rechner im Leerlauf ist</translation>
    </message>
    <message>
        <source>If computer was not running at specified time, execute task at first restart after</source>
        <translation>Lief der Rechner zur Zeit nicht, Aufgabe beim nächsten Start ausführen</translation>
    </message>
    <message>
        <source>Start Timer</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop Timer</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Waiting for your commands....</source>
        <translation>Warte auf Ihre Befehle ....</translation>
    </message>
    <message>
        <source>days,</source>
        <translation>Tage,</translation>
    </message>
    <message>
        <source>hours,</source>
        <translation>Std.,</translation>
    </message>
    <message>
        <source>mins and</source>
        <translation>Min. und</translation>
    </message>
    <message>
        <source>secs</source>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>Countdown days</source>
        <translation>Countdown Tage</translation>
    </message>
    <message>
        <source>Countdown hours</source>
        <translation>Countdown Stunden</translation>
    </message>
    <message>
        <source>Countdown minutes</source>
        <translation>Countdown Minuten</translation>
    </message>
    <message>
        <source>Countdown seconds</source>
        <translation>Countdown Sekunden</translation>
    </message>
    <message>
        <source>Execution date</source>
        <translation>Ausführungsdatum</translation>
    </message>
    <message>
        <source>Execution time</source>
        <translation>Ausführungszeit</translation>
    </message>
    <message>
        <source>Execution date and time now</source>
        <translation>Ausführung jetzt</translation>
    </message>
    <message>
        <source>ZOL Timer Configuration</source>
        <translation>ZOL-Zeitgeber einstellen</translation>
    </message>
    <message>
        <source>now</source>
        <extracomment>a small button beside the time picker</extracomment>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>Then wait for:</source>
        <translation>Danach warten auf:</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <source>the CPU idle</source>
        <translation>CPU-Leerlauf</translation>
    </message>
    <message>
        <source>the user away</source>
        <translation>Abwesenheit des Benutzers</translation>
    </message>
    <message>
        <source>a process to end</source>
        <translation>Ende eines Prozesses</translation>
    </message>
    <message>
        <source>the battery at or below</source>
        <translation>Akku bei höchstens</translation>
    </message>
    <message>
        <source>the network quiet</source>
        <translation>ruhiges Netzwerk</translation>
    </message>
    <message>
        <source>Minutes without input</source>
        <translation>Minuten ohne Eingabe</translation>
    </message>
    <message>
        <source>name or pid:</source>
        <translation>Name oder PID:</translation>
    </message>
    <message>
        <source>Battery percent</source>
        <translation>Akku in Prozent</translation>
    </message>
    <message>
        <source>Network KiB/s</source>
        <translation>Netzwerk KiB/s</translation>
    </message>
    <message>
        <source>Quiet minutes</source>
        <translation>Ruhige Minuten</translation>
    </message>
    <message>
        <source>min without input</source>
        <translation>min ohne Eingabe</translation>
    </message>
    <message>
        <source>KiB/s for</source>
        <translation>KiB/s für</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
</context>
<context>
    <name>TimerLogic</name>
    <message>
        <source>Action scheduled to </source>
        <translation>Aufgabe geplant für </translation>
    </message>
    <message>
        <source>Execution datetime: </source>
        <translation>Ausführung: </translation>
    </message>
    <message>
        <source>, now: </source>
        <translation>, jetzt: </translation>
    </message>
    <message>
        <source>Error: execution date and time should be in the future! Now: </source>
        <translation>Fehler: der Zeitpunkt muss in der Zukunft liegen! Jetzt: </translation>
    </message>
    <message>
        <source>'Countdown' section doesn't show actual timer values, it only helps to calculate execution date and time. Make sure you understand that ZOL Timer works with execution date and time values only!</source>
        <translation>Der Bereich 'Countdown' zeigt nicht den Stand des Zeitgebers, er hilft nur, den Zeitpunkt der Ausführung zu berechnen. Der ZOL-Zeitgeber arbeitet nur mit Datum und Uhrzeit der Ausführung!</translation>
    </message>
    <message>
        <source>Please specify datetime in the future!</source>
        <translation>Bitte einen Zeitpunkt in der Zukunft angeben!</translation>
    </message>
    <message>
        <source>Please specify command line!</source>
        <translation>Bitte einen Befehl angeben!</translation>
    </message>
    <message>
        <source>Exec datetime: </source>
        <translation>Ausführung: </translation>
    </message>
    <message>
        <source>Timer disabled.</source>
        <translation>Zeitgeber abgeschaltet.</translation>
    </message>
    <message>
        <source>Timer is done, waiting for CPU idle state...</source>
        <translation>Zeit erreicht, warte auf CPU-Leerlauf ...</translation>
    </message>
    <message>
        <source>Timer is done, </source>
        <translation>Zeit erreicht, </translation>
    </message>
</context>
<context>
    <name>TrayProgram</name>
    <message>
        <source>Could not start "%1": %2</source>
        <translation>"%1" konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>The connection to the %1 bus was lost and cannot be made again; what goes through it does nothing until it is back. Quellwatt keeps trying.</source>
        <translation>Die Verbindung zum %1-Bus ist verloren und lässt sich nicht wiederherstellen; was über ihn läuft, bleibt wirkungslos, bis er zurück ist. Quellwatt versucht es weiter.</translation>
    </message>
    <message>
        <source>The remote control has a password of its own now (user "%1"). The RemoteControl page of the configuration shows it.</source>
        <translation>Die Fernsteuerung hat jetzt ein eigenes Passwort (Benutzer "%1"). Die Seite Fernsteuerung der Einstellungen zeigt es.</translation>
    </message>
</context>
<context>
    <name>TriggerTexts</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>CPU idle state</source>
        <translation>die CPU im Leerlauf ist</translation>
    </message>
    <message>
        <source>the user to be away %1</source>
        <translation>der Benutzer %1 abwesend ist</translation>
    </message>
    <message>
        <source>'%1' (pid %2) to end</source>
        <translation>'%1' (PID %2) beendet ist</translation>
    </message>
    <message>
        <source>the battery to fall to %1 %</source>
        <translation>der Akku auf %1 % gefallen ist</translation>
    </message>
    <message>
        <source>the network to be quiet (below %1 KiB/s for %2)</source>
        <translation>das Netzwerk ruhig ist (unter %1 KiB/s für %2)</translation>
    </message>
    <message>
        <source>Please specify a time away of more than zero!</source>
        <translation>Bitte eine Abwesenheit von mehr als null angeben!</translation>
    </message>
    <message>
        <source>Please specify the process to wait for!</source>
        <translation>Bitte den Prozess angeben, auf dessen Ende gewartet werden soll!</translation>
    </message>
    <message>
        <source>Please specify a battery level from 1 to 99 %!</source>
        <translation>Bitte einen Akkustand von 1 bis 99 % angeben!</translation>
    </message>
    <message>
        <source>Please specify a network rate of more than zero KiB/s!</source>
        <translation>Bitte eine Netzwerkrate von mehr als null KiB/s angeben!</translation>
    </message>
    <message>
        <source>Please specify a quiet time of more than zero!</source>
        <translation>Bitte eine Ruhezeit von mehr als null angeben!</translation>
    </message>
    <message>
        <source>There is no process %1.</source>
        <translation>Es gibt keinen Prozess %1.</translation>
    </message>
    <message>
        <source>No process of yours is called '%1'.</source>
        <translation>Keiner Ihrer Prozesse heißt '%1'.</translation>
    </message>
    <message>
        <source>Several processes of yours are called '%1' (pid %2): please give the pid of the one to wait for.</source>
        <translation>Mehrere Ihrer Prozesse heißen '%1' (PID %2): bitte die PID des Prozesses angeben, auf den gewartet werden soll.</translation>
    </message>
</context>
<context>
    <name>TriggerWaiter</name>
    <message>
        <source>ZOL Timer execution (%1).</source>
        <translation>ZOL-Zeitgeber ausgeführt (%1).</translation>
    </message>
    <message>
        <source>the user is away</source>
        <translation>Benutzer abwesend</translation>
    </message>
    <message>
        <source>this desktop does not tell how long the user has been away</source>
        <translation>diese Arbeitsumgebung meldet nicht, wie lange der Benutzer abwesend ist</translation>
    </message>
    <message>
        <source>'%1' (pid %2) ended</source>
        <translation>'%1' (PID %2) beendet</translation>
    </message>
    <message>
        <source>there is no power service</source>
        <translation>kein Energiedienst antwortet</translation>
    </message>
    <message>
        <source>no battery, on mains power</source>
        <translation>kein Akku, Netzbetrieb</translation>
    </message>
    <message>
        <source>there is no battery</source>
        <translation>kein Akku vorhanden</translation>
    </message>
    <message>
        <source>on mains power, the battery at %1 %</source>
        <translation>Netzbetrieb, Akku bei %1 %</translation>
    </message>
    <message>
        <source>battery at %1 %</source>
        <translation>Akku bei %1 %</translation>
    </message>
    <message>
        <source>the battery at %1 %</source>
        <translation>der Akku bei %1 %</translation>
    </message>
    <message>
        <source>the network counters cannot be read</source>
        <translation>die Netzwerkzähler sind nicht lesbar</translation>
    </message>
    <message>
        <source>the network is quiet</source>
        <translation>Netzwerk ruhig</translation>
    </message>
</context>
<context>
    <name>UserText</name>
    <message>
        <source>the %1 at character %2 is not closed</source>
        <translation>das %1 an Zeichen %2 wird nicht geschlossen</translation>
    </message>
    <message>
        <source>the line ends in a backslash with nothing after it</source>
        <translation>die Zeile endet mit einem Backslash, auf den nichts folgt</translation>
    </message>
    <message>
        <source>there is no program %1 in %2 or on PATH</source>
        <translation>es gibt kein Programm %1 in %2 oder im PATH</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 ist ein Ordner</translation>
    </message>
    <message>
        <source>%1 is not an executable file</source>
        <translation>%1 ist keine ausführbare Datei</translation>
    </message>
    <message>
        <source>the command line names no program</source>
        <translation>die Befehlszeile nennt kein Programm</translation>
    </message>
    <message>
        <source>%1 refused %2</source>
        <translation>%1 hat %2 abgelehnt</translation>
    </message>
    <message>
        <source>%1 refused %2 (%3)</source>
        <translation>%1 hat %2 abgelehnt (%3)</translation>
    </message>
    <message>
        <source>%1 refused %2: %3</source>
        <translation>%1 hat %2 abgelehnt: %3</translation>
    </message>
    <message>
        <source>%1 refused %2: %3 (%4)</source>
        <translation>%1 hat %2 abgelehnt: %3 (%4)</translation>
    </message>
    <message>
        <source>Not available on this machine (logind's %1 answers "%2")</source>
        <translation>Auf diesem Rechner nicht verfügbar (logind antwortet auf %1 mit "%2")</translation>
    </message>
    <message>
        <source>Not allowed for this user (logind's %1 answers "%2")</source>
        <translation>Für diesen Benutzer nicht erlaubt (logind antwortet auf %1 mit "%2")</translation>
    </message>
</context>
</TS>

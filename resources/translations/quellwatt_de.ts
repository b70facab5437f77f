<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Quellwatt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power control from the notification area: shutdown, restart, logoff, sleep and hibernation, screen lock and screen saver, favourite power plans, a battery display, a timer for any command, a CPU idle meter, screenshots, hot keys and a remote-control web page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatteryPanelView</name>
    <message>
        <source>Power source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <extracomment>under a picture 32 pixels wide, in a narrow font</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery charge level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charge</source>
        <extracomment>under a picture 32 pixels wide, in a narrow font</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power source:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery  left:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatteryStatus</name>
    <message>
        <source>%1:%2:%3 d:h:m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>charging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not charging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZOL - Battery %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZOL - Battery Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> left</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigDialog</name>
    <message>
        <source>ZOL Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Plans</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RemoteControl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer / CPU idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hot keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with Windows and settings location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not start automatically, settings for current user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not start automatically, settings for all users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run for this user only, settings for this user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run for all users, settings for all users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show power plans (needs restart)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show battery charge information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide main window when using Red Power Button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find .*exe or *.cmd file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command line for tray icon double click (blank = no action)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Quellwatt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset all parameters to default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power plan name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power plan GUID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power plan %1 name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power plan %1 GUID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update available plans table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Plan GUID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as favorite Power Plan %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your favorite three power plans (for advanced users only!):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All power plans (right click to set power plan as favorite):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autosave screenshots (no filename confirmation)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default folder for screenshots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name (datetime formatted)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre-capture time (milliseconds)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPG quality (0=min, 100=max)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshot timer (seconds)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute timer N times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No confirmations if N&gt;1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start server automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test (localhost)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU idle threshold, %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU measurement mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test period, seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer max away time, minutes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigLogic</name>
    <message>
        <source>You should fill the power plans table completely!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings could not be saved: the settings file cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> They are kept until the program ends and saved then if possible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To disable power plan management you need to close ZOL right now. Is it OK?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To enable power plan management you need to close ZOL right now. Is it OK?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PP management is on again...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PP management is off again...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This will reset all settings except hotkey list to default values. Proceed?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfirmationWindow</name>
    <message>
        <source>ZOL timer is going to execute the following task:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CpuMeter</name>
    <message>
        <source>ZOL Timer execution (cpuidle handler).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run now </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t run </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CpuMeterWindow</name>
    <message>
        <source>ZOL CPU METER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide this window (active tasks are not disabled)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run the task now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel the task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current average CPU load for all processors (cores)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avg:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average CPU load during the test period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The highest CPU load during the test period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tst per:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test period in seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thrshld:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle threshold (lower cpu load means the system is idle; P=peak, A=average)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopConfigPrompts</name>
    <message>
        <source>Select Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindExe</name>
    <message>
        <source>Select an executable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyBindings</name>
    <message>
        <source>Hot keys need an X11 display: none of them is active.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to register hotkey </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hot keys are not active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Global hot keys need an X11 session or a desktop that offers the global shortcuts portal (org.freedesktop.portal.GlobalShortcuts), which this Wayland session does not.
Bind the commands as custom shortcuts in the desktop&apos;s keyboard settings instead, for example &quot;%1 lockworkstation&quot; or &quot;%1 turnscreenoff&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyEditorPage</name>
    <message>
        <source>Hot keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keycode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assign key codes here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press a key combination to assign its codes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find .*exe or *.cmd file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyList</name>
    <message>
        <source>Command line should not be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keycodes should be integer!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This hotkey is already assigned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing is selected in the table!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This hotkey is already assigned!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer is active. Click HERE to stop it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Saver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZOL MENU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/hide main window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/hide CPU meter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshot menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save screenshot to clipboard now (PrintScreen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save JPG screenshot now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save BMP screenshot now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save screenshot to clipboard using timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save JPG screenshot(s) using timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save BMP screenshot(s) using timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindowLogic</name>
    <message>
        <source>The main window is hidden and the program runs on. Start Quellwatt again (the command zol) to bring the window back; &quot;Exit&quot; in its power menu ends the program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active screensaver was not specified!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No power settings program of this desktop was found (looked for %1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Manual</name>
    <message>
        <source>No web browser could be started to show the help. The manual is the file </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help file was not found. Please refer to online help at </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortalScreenGrabber</name>
    <message>
        <source>The desktop&apos;s screenshot portal refused the picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot portal did not answer in time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot portal ended before it answered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture of the desktop&apos;s screenshot portal could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PowerCommand</name>
    <message>
        <source>Shutdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hibernate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logoff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock Workstation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn Screen Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Shutdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Logoff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort Emergency Shutdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Screensaver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-&gt; Power Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PowerPlanPanel</name>
    <message>
        <source>Active power plan</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveScreenshotDialog</name>
    <message>
        <source>Save screenshot file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEGs (*.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Scheduler</name>
    <message>
        <source>ZOL Timer disabled!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scheduled date and time timer_datetime=&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot; could not be read (was it written under another language or region?), so this task will not be executed. Set it again in the Timer dialog.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZOL Timer expired and won&apos;t run!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This task will not be executed because the computer was unavailable at that time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduled datetime </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execution datetime </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZOL Timer execution.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer scheduled to </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenshotTaker</name>
    <message>
        <source>Screenshots need an X11 session or a Wayland desktop with a screenshot portal: this session has no screen that the program may read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshots in a Wayland session are taken through the desktop&apos;s screenshot portal (org.freedesktop.portal.Screenshot, from xdg-desktop-portal), and none answers in this session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error saving BMP screenshot, check filename mask.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error saving JPG screenshot, check filename mask.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The screen could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>&apos;&apos;%1&apos;&apos; is not a valid integer value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings were not saved: the %1 %2 is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings were not saved to %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is damaged at line %2: &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartupOptions</name>
    <message>
        <source>Do not start automatically, settings for current user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not start automatically, settings for all users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run for this user only, settings for this user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run for all users, settings for all users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings for all users could not be saved to %1: there is no write access to it. The settings were kept for the current user.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimerDialog</name>
    <message>
        <source>This timer is designed to execute any application on desired time. Select an EXE or CMD file or use dropdown listbox to select any of ZOL power features.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Timer configuration </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look for exe or cmd file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test right now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seconds before task runs (0 = no warning)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown calculation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click here to read important information!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execution date and time: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute only when computer is idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If computer was not running at specified time, execute task at first restart after</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for your commands....</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>days,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hours,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mins and</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>secs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execution date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execution time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execution date and time now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimerLogic</name>
    <message>
        <source>Action scheduled to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execution datetime: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, now: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: execution date and time should be in the future! Now: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Countdown&apos; section doesn&apos;t show actual timer values, it only helps to calculate execution date and time. Make sure you understand that ZOL Timer works with execution date and time values only!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please specify datetime in the future!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please specify command line!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exec datetime: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer disabled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer is done, waiting for CPU idle state...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayProgram</name>
    <message>
        <source>Could not start &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the %1 bus was lost and cannot be made again; what goes through it does nothing until it is back. Quellwatt keeps trying.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

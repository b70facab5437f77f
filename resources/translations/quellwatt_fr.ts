<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Quellwatt</source>
        <translation>À propos de Quellwatt</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Power control from the notification area: shutdown, restart, logoff, sleep and hibernation, screen lock and screen saver, favourite power plans, a battery display, a timer for any command, a CPU idle meter, screenshots, hot keys and a remote-control web page.</source>
        <translation>Gestion de l'alimentation depuis la zone de notification : extinction, redémarrage, déconnexion, mise en veille et hibernation, verrouillage de l'écran et économiseur d'écran, profils d'énergie favoris, affichage de la batterie, minuteur pour n'importe quelle commande, indicateur d'inactivité du processeur, captures d'écran, raccourcis clavier et page web de commande à distance.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later), with no warranty.</source>
        <translation>Logiciel libre sous la licence publique générale GNU, version 3 ou ultérieure (GPL-3.0-or-later), sans aucune garantie.</translation>
    </message>
</context>
<context>
    <name>BatteryPanelView</name>
    <message>
        <source>Power source</source>
        <translation>Source d'alimentation</translation>
    </message>
    <message>
        <source>Source</source>
        <extracomment>under a picture 32 pixels wide, in a narrow font</extracomment>
        <translation>Source</translation>
    </message>
    <message>
        <source>Battery charge level</source>
        <translation>Niveau de charge de la batterie</translation>
    </message>
    <message>
        <source>Charge</source>
        <extracomment>under a picture 32 pixels wide, in a narrow font</extracomment>
        <translation>Charge</translation>
    </message>
    <message>
        <source>Power source:</source>
        <translation>Alimentation :</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Battery status:</source>
        <translation>État batterie :</translation>
    </message>
    <message>
        <source>Battery  left:</source>
        <translation>Autonomie :</translation>
    </message>
</context>
<context>
    <name>BatteryStatus</name>
    <message>
        <source>%1:%2:%3 d:h:m</source>
        <translation>%1:%2:%3 j:h:m</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Batterie</translation>
    </message>
    <message>
        <source>Plugged in</source>
        <translation>Secteur</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>charging</source>
        <translation>en charge</translation>
    </message>
    <message>
        <source>not charging</source>
        <translation>pas en charge</translation>
    </message>
    <message>
        <source>No battery</source>
        <translation>Pas de batterie</translation>
    </message>
    <message>
        <source>ZOL - Battery %1%</source>
        <translation>ZOL - Batterie %1 %</translation>
    </message>
    <message>
        <source>ZOL - Battery Unknown</source>
        <translation>ZOL - Batterie inconnue</translation>
    </message>
    <message>
        <source> left</source>
        <translation> restant</translation>
    </message>
</context>
<context>
    <name>ConfigDialog</name>
    <message>
        <source>the system's CA store</source>
        <translation>les certificats CA du système</translation>
    </message>
    <message>
        <source>Select a CA file</source>
        <translation>Choisir un fichier CA</translation>
    </message>
    <message>
        <source>CA file</source>
        <translation>Fichier CA</translation>
    </message>
    <message>
        <source>ZOL Configuration</source>
        <translation>Configuration de ZOL</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Power Plans</source>
        <translation>Profils d'énergie</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Captures d'écran</translation>
    </message>
    <message>
        <source>RemoteControl</source>
        <translation>Commande à distance</translation>
    </message>
    <message>
        <source>Timer / CPU idle</source>
        <translation>Minuteur / inactivité</translation>
    </message>
    <message>
        <source>Hot keys</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Start with Windows and settings location</source>
        <translation>Lancer à l'ouverture de session et emplacement des réglages</translation>
    </message>
    <message>
        <source>Do not start automatically, settings for current user</source>
        <translation>Ne pas lancer automatiquement, réglages pour cet utilisateur</translation>
    </message>
    <message>
        <source>Do not start automatically, settings for all users</source>
        <translation>Ne pas lancer automatiquement, réglages pour tous les utilisateurs</translation>
    </message>
    <message>
        <source>Run for this user only, settings for this user</source>
        <translation>Lancer pour cet utilisateur seulement, réglages pour cet utilisateur</translation>
    </message>
    <message>
        <source>Run for all users, settings for all users</source>
        <translation>Lancer pour tous les utilisateurs, réglages pour tous les utilisateurs</translation>
    </message>
    <message>
        <source>Don't show power plans (needs restart)</source>
        <translation>Masquer les profils d'énergie (redémarrage nécessaire)</translation>
    </message>
    <message>
        <source>Don't show battery charge information</source>
        <translation>Masquer la charge de la batterie</translation>
    </message>
    <message>
        <source>Hide main window when using Red Power Button</source>
        <translation>Masquer la fenêtre principale avec le bouton rouge</translation>
    </message>
    <message>
        <source>Find .*exe or *.cmd file</source>
        <translation>Chercher un programme ou un script</translation>
    </message>
    <message>
        <source>Command line for tray icon double click (blank = no action)</source>
        <translation>Commande du double-clic sur l'icône (vide = rien)</translation>
    </message>
    <message>
        <source>About Quellwatt</source>
        <translation>À propos de Quellwatt</translation>
    </message>
    <message>
        <source>Reset all parameters to default</source>
        <translation>Rétablir tous les réglages par défaut</translation>
    </message>
    <message>
        <source>Power plan name</source>
        <translation>Nom du profil</translation>
    </message>
    <message>
        <source>Power plan GUID</source>
        <translation>Identifiant du profil</translation>
    </message>
    <message>
        <source>Power plan %1 name</source>
        <translation>Nom du profil %1</translation>
    </message>
    <message>
        <source>Power plan %1 GUID</source>
        <translation>Identifiant du profil %1</translation>
    </message>
    <message>
        <source>Update available plans table</source>
        <translation>Actualiser la liste des profils</translation>
    </message>
    <message>
        <source>Power Plan GUID</source>
        <translation>Identifiant du profil</translation>
    </message>
    <message>
        <source>Set as favorite Power Plan %1</source>
        <translation>Définir comme profil favori %1</translation>
    </message>
    <message>
        <source>Your favorite three power plans (for advanced users only!):</source>
        <translation>Vos trois profils favoris (utilisateurs avancés seulement !) :</translation>
    </message>
    <message>
        <source>All power plans (right click to set power plan as favorite):</source>
        <translation>Tous les profils (clic droit pour choisir un favori) :</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Autosave screenshots (no filename confirmation)</source>
        <translation>Enregistrer les captures sans demander</translation>
    </message>
    <message>
        <source>Default folder for screenshots</source>
        <translation>Dossier des captures</translation>
    </message>
    <message>
        <source>File name (datetime formatted)</source>
        <translation>Nom de fichier (avec date/heure)</translation>
    </message>
    <message>
        <source>Pre-capture time (milliseconds)</source>
        <translation>Délai avant capture (ms)</translation>
    </message>
    <message>
        <source>JPG quality (0=min, 100=max)</source>
        <translation>Qualité JPG (0=min, 100=max)</translation>
    </message>
    <message>
        <source>Screenshot timer (seconds)</source>
        <translation>Intervalle des captures (s)</translation>
    </message>
    <message>
        <source>Execute timer N times</source>
        <translation>Nombre de captures N</translation>
    </message>
    <message>
        <source>No confirmations if N&gt;1</source>
        <translation>Sans confirmation si N&gt;1</translation>
    </message>
    <message>
        <source>Start server automatically</source>
        <translation>Démarrer le serveur automatiquement</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Test (localhost)</source>
        <translation>Tester (localhost)</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>Moy.</translation>
    </message>
    <message>
        <source>Peak</source>
        <translation>Pic</translation>
    </message>
    <message>
        <source>CPU idle threshold, %</source>
        <translation>Seuil d'inactivité, %</translation>
    </message>
    <message>
        <source>CPU measurement mode</source>
        <translation>Mode de mesure</translation>
    </message>
    <message>
        <source>Test period, seconds</source>
        <translation>Période de mesure, s</translation>
    </message>
    <message>
        <source>Timer max away time, minutes</source>
        <translation>Retard maximal du minuteur, min</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Show the password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
    <message>
        <source>HTTPS: the certificate is made when the server first starts.</source>
        <translation>HTTPS : le certificat est créé au premier démarrage du serveur.</translation>
    </message>
    <message>
        <source>HTTPS certificate fingerprint (SHA-256):</source>
        <translation>Empreinte du certificat HTTPS (SHA-256) :</translation>
    </message>
    <message>
        <source>This computer has no network address for a phone to reach.</source>
        <translation>Cet ordinateur n'a pas d'adresse réseau joignable par un téléphone.</translation>
    </message>
    <message>
        <source>QR code of %1</source>
        <translation>Code QR de %1</translation>
    </message>
    <message>
        <source>The phone page, on this network:</source>
        <translation>La page pour téléphone, sur ce réseau :</translation>
    </message>
    <message>
        <source>Home automation</source>
        <translation>Domotique</translation>
    </message>
    <message>
        <source>Connect to an MQTT broker</source>
        <translation>Se connecter à un broker MQTT</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>Node name</source>
        <translation>Nom du nœud</translation>
    </message>
    <message>
        <source>Discovery prefix</source>
        <translation>Préfixe de découverte</translation>
    </message>
    <message>
        <source>Off.</source>
        <translation>Désactivé.</translation>
    </message>
    <message>
        <source>No broker: enter its host name or address.</source>
        <translation>Aucun broker : saisissez son nom d'hôte ou son adresse.</translation>
    </message>
    <message>
        <source>Testing ...</source>
        <translation>Test en cours ...</translation>
    </message>
</context>
<context>
    <name>ConfigLogic</name>
    <message>
        <source>You should fill the power plans table completely!</source>
        <translation>Veuillez remplir entièrement le tableau des profils !</translation>
    </message>
    <message>
        <source>The settings could not be saved: the settings file cannot be written.</source>
        <translation>Les réglages n'ont pas pu être enregistrés : le fichier de réglages n'est pas accessible en écriture.</translation>
    </message>
    <message>
        <source> They are kept until the program ends and saved then if possible.</source>
        <translation> Ils sont conservés jusqu'à la fin du programme et enregistrés alors si possible.</translation>
    </message>
    <message>
        <source>To disable power plan management you need to close ZOL right now. Is it OK?</source>
        <translation>Pour désactiver la gestion des profils, ZOL doit être fermé maintenant. D'accord ?</translation>
    </message>
    <message>
        <source>To enable power plan management you need to close ZOL right now. Is it OK?</source>
        <translation>Pour activer la gestion des profils, ZOL doit être fermé maintenant. D'accord ?</translation>
    </message>
    <message>
        <source>PP management is on again...</source>
        <translation>La gestion des profils est de nouveau active...</translation>
    </message>
    <message>
        <source>PP management is off again...</source>
        <translation>La gestion des profils est de nouveau inactive...</translation>
    </message>
    <message>
        <source>This will reset all settings except hotkey list to default values. Proceed?</source>
        <translation>Tous les réglages sauf les raccourcis reprendront leur valeur par défaut. Continuer ?</translation>
    </message>
</context>
<context>
    <name>ConfirmationWindow</name>
    <message>
        <source>ZOL timer is going to execute the following task:</source>
        <translation>Le minuteur ZOL va exécuter cette tâche :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK (%1)</source>
        <translation>OK (%1)</translation>
    </message>
    <message>
        <source>ZOL Timer Confirmation</source>
        <translation>Minuteur ZOL : confirmation</translation>
    </message>
</context>
<context>
    <name>CpuMeter</name>
    <message>
        <source>ZOL Timer execution (cpuidle handler).</source>
        <translation>Minuteur ZOL exécuté (inactivité du processeur).</translation>
    </message>
    <message>
        <source>Run now </source>
        <translation>Exécuter : </translation>
    </message>
    <message>
        <source>Don't run </source>
        <translation>Ne pas exécuter : </translation>
    </message>
</context>
<context>
    <name>CpuMeterWindow</name>
    <message>
        <source>ZOL CPU METER</source>
        <translation>PROCESSEUR ZOL</translation>
    </message>
    <message>
        <source>Hide this window (active tasks are not disabled)</source>
        <translation>Masquer la fenêtre (les tâches restent actives)</translation>
    </message>
    <message>
        <source>Run the task now</source>
        <translation>Exécuter la tâche maintenant</translation>
    </message>
    <message>
        <source>Cancel the task</source>
        <translation>Annuler la tâche</translation>
    </message>
    <message>
        <source>Current:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Actuel :</translation>
    </message>
    <message>
        <source>Current average CPU load for all processors (cores)</source>
        <translation>Charge moyenne actuelle de tous les processeurs (cœurs)</translation>
    </message>
    <message>
        <source>Avg:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Moy. :</translation>
    </message>
    <message>
        <source>Average CPU load during the test period</source>
        <translation>Charge moyenne pendant la période de mesure</translation>
    </message>
    <message>
        <source>Peak:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Pic :</translation>
    </message>
    <message>
        <source>The highest CPU load during the test period</source>
        <translation>Charge la plus haute pendant la période de mesure</translation>
    </message>
    <message>
        <source>Tst per:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Période :</translation>
    </message>
    <message>
        <source>Test period in seconds</source>
        <translation>Période de mesure en secondes</translation>
    </message>
    <message>
        <source>Thrshld:</source>
        <extracomment>a caption of about nine characters in a narrow window</extracomment>
        <translation>Seuil :</translation>
    </message>
    <message>
        <source>Idle threshold (lower cpu load means the system is idle; P=peak, A=average)</source>
        <translation>Seuil d'inactivité (une charge plus faible signifie inactif ; P=pic, A=moyenne)</translation>
    </message>
</context>
<context>
    <name>DesktopConfigPrompts</name>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Certificates (*.pem *.crt *.cer)</source>
        <translation>Certificats (*.pem *.crt *.cer)</translation>
    </message>
    <message>
        <source>Select a CA file</source>
        <translation>Choisir un fichier CA</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
</context>
<context>
    <name>FindExe</name>
    <message>
        <source>Select an executable</source>
        <translation>Choisir un programme</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>HotkeyBindings</name>
    <message>
        <source>Hot keys need an X11 display: none of them is active.</source>
        <translation>Les raccourcis nécessitent un affichage X11 : aucun n'est actif.</translation>
    </message>
    <message>
        <source>Unable to register hotkey </source>
        <translation>Impossible d'enregistrer le raccourci </translation>
    </message>
    <message>
        <source>Hot keys are not active</source>
        <translation>Les raccourcis ne sont pas actifs</translation>
    </message>
    <message>
        <source>Global hot keys need an X11 session or a desktop that offers the global shortcuts portal (org.freedesktop.portal.GlobalShortcuts), which this Wayland session does not.
Bind the commands as custom shortcuts in the desktop's keyboard settings instead, for example "%1 lockworkstation" or "%1 turnscreenoff".</source>
        <translation>Les raccourcis globaux nécessitent une session X11 ou un bureau offrant le portail des raccourcis globaux (org.freedesktop.portal.GlobalShortcuts), ce que cette session Wayland ne fait pas.
Définissez plutôt les commandes comme raccourcis personnalisés dans les réglages du clavier du bureau, par exemple "%1 lockworkstation" ou "%1 turnscreenoff".</translation>
    </message>
</context>
<context>
    <name>HotkeyEditorPage</name>
    <message>
        <source>Hot keys</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>Keycode</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Libellé</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Assign key codes here</source>
        <translation>Saisir les codes ici</translation>
    </message>
    <message>
        <source>Press a key combination to assign its codes</source>
        <translation>Appuyez sur une combinaison de touches pour saisir ses codes</translation>
    </message>
    <message>
        <source>Find .*exe or *.cmd file</source>
        <translation>Chercher un programme ou un script</translation>
    </message>
    <message>
        <source>Add new</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Update selected</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Supprimer</translation>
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
        <translation>Commande :</translation>
    </message>
</context>
<context>
    <name>HotkeyList</name>
    <message>
        <source>Command line should not be empty!</source>
        <translation>La commande ne doit pas être vide !</translation>
    </message>
    <message>
        <source>Keycodes should be integer!</source>
        <translation>Les codes doivent être des entiers !</translation>
    </message>
    <message>
        <source>This hotkey is already assigned</source>
        <translation>Ce raccourci est déjà attribué</translation>
    </message>
    <message>
        <source>Nothing is selected in the table!</source>
        <translation>Rien n'est sélectionné dans le tableau !</translation>
    </message>
    <message>
        <source>This hotkey is already assigned!</source>
        <translation>Ce raccourci est déjà attribué !</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Minuteur</translation>
    </message>
    <message>
        <source>Power menu</source>
        <translation>Menu d'alimentation</translation>
    </message>
    <message>
        <source>Timer is active. Click HERE to stop it.</source>
        <translation>Le minuteur est actif. Cliquez ICI pour l'arrêter.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Power Saver</source>
        <translation>Économie d'énergie</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Équilibré</translation>
    </message>
    <message>
        <source>High Performance</source>
        <translation>Performances</translation>
    </message>
    <message>
        <source>ZOL MENU</source>
        <translation>MENU ZOL</translation>
    </message>
    <message>
        <source>Show/hide main window</source>
        <translation>Afficher/masquer la fenêtre principale</translation>
    </message>
    <message>
        <source>Show/hide CPU meter</source>
        <translation>Afficher/masquer l'indicateur du processeur</translation>
    </message>
    <message>
        <source>Screenshot menu</source>
        <translation>Captures d'écran</translation>
    </message>
    <message>
        <source>Save screenshot to clipboard now (PrintScreen)</source>
        <translation>Capture dans le presse-papiers maintenant (Impr. écran)</translation>
    </message>
    <message>
        <source>Save JPG screenshot now</source>
        <translation>Capture JPG maintenant</translation>
    </message>
    <message>
        <source>Save BMP screenshot now</source>
        <translation>Capture BMP maintenant</translation>
    </message>
    <message>
        <source>Save screenshot to clipboard using timer</source>
        <translation>Capture dans le presse-papiers avec minuteur</translation>
    </message>
    <message>
        <source>Save JPG screenshot(s) using timer</source>
        <translation>Capture(s) JPG avec minuteur</translation>
    </message>
    <message>
        <source>Save BMP screenshot(s) using timer</source>
        <translation>Capture(s) BMP avec minuteur</translation>
    </message>
    <message>
        <source>Stop timer</source>
        <translation>Arrêter le minuteur</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>MainWindowLogic</name>
    <message>
        <source>The main window is hidden and the program runs on. Start Quellwatt again (the command zol) to bring the window back; "Exit" in its power menu ends the program.</source>
        <translation>La fenêtre principale est masquée et le programme continue. Relancez Quellwatt (la commande zol) pour la faire revenir ; « Quitter » dans son menu d'alimentation termine le programme.</translation>
    </message>
    <message>
        <source>Active screensaver was not specified!</source>
        <translation>Aucun économiseur d'écran n'est configuré !</translation>
    </message>
    <message>
        <source>No power settings program of this desktop was found (looked for %1).</source>
        <translation>Aucun programme de réglages d'énergie de ce bureau n'a été trouvé (cherché : %1).</translation>
    </message>
</context>
<context>
    <name>Manual</name>
    <message>
        <source>No web browser could be started to show the help. The manual is the file </source>
        <translation>Aucun navigateur n'a pu être lancé pour afficher l'aide. Le manuel est le fichier </translation>
    </message>
    <message>
        <source>Help file was not found. Please refer to online help at </source>
        <translation>Le fichier d'aide est introuvable. Consultez l'aide en ligne à </translation>
    </message>
</context>
<context>
    <name>MqttConnection</name>
    <message>
        <source>The broker closed the connection.</source>
        <translation>Le broker a fermé la connexion.</translation>
    </message>
    <message>
        <source>The broker did not answer.</source>
        <translation>Le broker n'a pas répondu.</translation>
    </message>
    <message>
        <source>The connection was lost.</source>
        <translation>La connexion a été perdue.</translation>
    </message>
</context>
<context>
    <name>MqttLink</name>
    <message>
        <source>Off.</source>
        <translation>Désactivé.</translation>
    </message>
    <message>
        <source>Connecting to %1 ...</source>
        <translation>Connexion à %1 ...</translation>
    </message>
    <message>
        <source>Connected to %1 as "%2".</source>
        <translation>Connecté à %1 en tant que "%2".</translation>
    </message>
    <message>
        <source>Not connected to %1 (%2). Next try in %3 s.</source>
        <translation>Non connecté à %1 (%2). Prochain essai dans %3 s.</translation>
    </message>
    <message>
        <source>MQTT cannot be used: %1</source>
        <translation>MQTT ne peut pas être utilisé : %1</translation>
    </message>
</context>
<context>
    <name>MqttProbe</name>
    <message>
        <source>%1 did not answer within %2 s.</source>
        <translation>%1 n'a pas répondu en %2 s.</translation>
    </message>
    <message>
        <source>Connected to %1: the broker accepted this machine.</source>
        <translation>Connecté à %1 : le broker a accepté cette machine.</translation>
    </message>
    <message>
        <source>Could not connect to %1: %2</source>
        <translation>Connexion à %1 impossible : %2</translation>
    </message>
    <message>
        <source>MQTT cannot be used: %1</source>
        <translation>MQTT ne peut pas être utilisé : %1</translation>
    </message>
</context>
<context>
    <name>PortalScreenGrabber</name>
    <message>
        <source>The desktop's screenshot portal refused the picture.</source>
        <translation>Le portail de capture d'écran du bureau a refusé l'image.</translation>
    </message>
    <message>
        <source>The desktop's screenshot portal did not answer in time.</source>
        <translation>Le portail de capture d'écran du bureau n'a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The desktop's screenshot portal ended before it answered.</source>
        <translation>Le portail de capture d'écran du bureau s'est arrêté avant de répondre.</translation>
    </message>
    <message>
        <source>The picture of the desktop's screenshot portal could not be read.</source>
        <translation>L'image du portail de capture d'écran n'a pas pu être lue.</translation>
    </message>
</context>
<context>
    <name>PowerCommand</name>
    <message>
        <source>Shutdown</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Mettre en veille</translation>
    </message>
    <message>
        <source>Hibernate</source>
        <translation>Hiberner</translation>
    </message>
    <message>
        <source>Logoff</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Lock Workstation</source>
        <translation>Verrouiller l'écran</translation>
    </message>
    <message>
        <source>Switch User</source>
        <translation>Changer d'utilisateur</translation>
    </message>
    <message>
        <source>Turn Screen Off</source>
        <translation>Éteindre l'écran</translation>
    </message>
    <message>
        <source>Force Shutdown</source>
        <translation>Forcer l'extinction</translation>
    </message>
    <message>
        <source>Force Restart</source>
        <translation>Forcer le redémarrage</translation>
    </message>
    <message>
        <source>Force Logoff</source>
        <translation>Forcer la déconnexion</translation>
    </message>
    <message>
        <source>Abort Emergency Shutdown</source>
        <translation>Annuler l'extinction d'urgence</translation>
    </message>
    <message>
        <source>Run Screensaver</source>
        <translation>Lancer l'économiseur d'écran</translation>
    </message>
    <message>
        <source>-&gt; Power Settings</source>
        <translation>-&gt; Réglages d'énergie</translation>
    </message>
</context>
<context>
    <name>PowerPlanPanel</name>
    <message>
        <source>Active power plan</source>
        <translation>Profil d'énergie actif</translation>
    </message>
</context>
<context>
    <name>RemoteSite</name>
    <message>
        <source>a minute</source>
        <translation>une minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 minutes</translation>
    </message>
    <message>
        <source>Remote control: %1 wrong passwords from %2. Its requests are refused for %3.</source>
        <translation>Commande à distance : %1 mots de passe erronés depuis %2. Ses requêtes sont refusées pendant %3.</translation>
    </message>
</context>
<context>
    <name>SaveScreenshotDialog</name>
    <message>
        <source>Save screenshot file</source>
        <translation>Enregistrer la capture</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>JPEGs (*.jpg)</source>
        <translation>Images JPEG (*.jpg)</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Images BMP (*.bmp)</translation>
    </message>
</context>
<context>
    <name>Scheduler</name>
    <message>
        <source>ZOL Timer disabled!</source>
        <translation>Minuteur ZOL désactivé !</translation>
    </message>
    <message>
        <source>The scheduled date and time timer_datetime="</source>
        <translation>La date et l'heure prévues timer_datetime="</translation>
    </message>
    <message>
        <source>" could not be read (was it written under another language or region?), so this task will not be executed. Set it again in the Timer dialog.</source>
        <translation>" n'ont pas pu être lues (écrites sous une autre langue ou région ?), cette tâche ne sera donc pas exécutée. Définissez-la de nouveau dans la fenêtre du minuteur.</translation>
    </message>
    <message>
        <source>ZOL Timer expired and won't run!</source>
        <translation>Minuteur ZOL expiré, la tâche ne sera pas exécutée !</translation>
    </message>
    <message>
        <source>This task will not be executed because the computer was unavailable at that time!</source>
        <translation>Cette tâche ne sera pas exécutée car l'ordinateur n'était pas disponible à ce moment !</translation>
    </message>
    <message>
        <source>Scheduled datetime </source>
        <translation>Prévue le </translation>
    </message>
    <message>
        <source>Execution datetime </source>
        <translation>Exécutée le </translation>
    </message>
    <message>
        <source>ZOL Timer execution.</source>
        <translation>Minuteur ZOL exécuté.</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Minuteur</translation>
    </message>
    <message>
        <source>Timer scheduled to </source>
        <translation>Minuteur réglé pour le </translation>
    </message>
    <message>
        <source>waiting for </source>
        <translation>en attente que </translation>
    </message>
    <message>
        <source>Timer: </source>
        <translation>Minuteur : </translation>
    </message>
</context>
<context>
    <name>ScreenshotTaker</name>
    <message>
        <source>Screenshots need an X11 session or a Wayland desktop with a screenshot portal: this session has no screen that the program may read.</source>
        <translation>Les captures nécessitent une session X11 ou un bureau Wayland avec un portail de capture : dans cette session, le programme ne peut lire aucun écran.</translation>
    </message>
    <message>
        <source>Screenshots in a Wayland session are taken through the desktop's screenshot portal (org.freedesktop.portal.Screenshot, from xdg-desktop-portal), and none answers in this session.</source>
        <translation>Dans une session Wayland, les captures passent par le portail de capture du bureau (org.freedesktop.portal.Screenshot, de xdg-desktop-portal), et aucun ne répond dans cette session.</translation>
    </message>
    <message>
        <source>Error saving BMP screenshot, check filename mask.</source>
        <translation>Erreur à l'enregistrement de la capture BMP, vérifiez le modèle de nom.</translation>
    </message>
    <message>
        <source>Error saving JPG screenshot, check filename mask.</source>
        <translation>Erreur à l'enregistrement de la capture JPG, vérifiez le modèle de nom.</translation>
    </message>
    <message>
        <source>Unable to create directory</source>
        <translation>Impossible de créer le dossier</translation>
    </message>
    <message>
        <source>The screen could not be read.</source>
        <translation>L'écran n'a pas pu être lu.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>''%1'' is not a valid integer value</source>
        <translation>''%1'' n'est pas un entier valide</translation>
    </message>
    <message>
        <source>Invalid data type for '%1'</source>
        <translation>Type de donnée invalide pour '%1'</translation>
    </message>
    <message>
        <source>The settings were not saved: the %1 %2 is read-only.</source>
        <translation>Les réglages n'ont pas été enregistrés : %1 %2 est en lecture seule.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>le dossier</translation>
    </message>
    <message>
        <source>settings file</source>
        <translation>le fichier de réglages</translation>
    </message>
    <message>
        <source>The settings were not saved to %1 (%2).</source>
        <translation>Les réglages n'ont pas été enregistrés dans %1 (%2).</translation>
    </message>
    <message>
        <source>The settings file '%1' is damaged at line %2: "%3"</source>
        <translation>Le fichier de réglages '%1' est endommagé à la ligne %2 : "%3"</translation>
    </message>
</context>
<context>
    <name>StartupOptions</name>
    <message>
        <source>Do not start automatically, settings for current user</source>
        <translation>Ne pas lancer automatiquement, réglages pour cet utilisateur</translation>
    </message>
    <message>
        <source>Do not start automatically, settings for all users</source>
        <translation>Ne pas lancer automatiquement, réglages pour tous les utilisateurs</translation>
    </message>
    <message>
        <source>Run for this user only, settings for this user</source>
        <translation>Lancer pour cet utilisateur seulement, réglages pour cet utilisateur</translation>
    </message>
    <message>
        <source>Run for all users, settings for all users</source>
        <translation>Lancer pour tous les utilisateurs, réglages pour tous les utilisateurs</translation>
    </message>
    <message>
        <source>The settings for all users could not be saved to %1: there is no write access to it. The settings were kept for the current user.</source>
        <translation>Les réglages pour tous les utilisateurs n'ont pas pu être enregistrés dans %1 : pas de droit d'écriture. Les réglages sont conservés pour cet utilisateur.</translation>
    </message>
</context>
<context>
    <name>TimerDialog</name>
    <message>
        <source>This timer is designed to execute any application on desired time. Select an EXE or CMD file or use dropdown listbox to select any of ZOL power features.</source>
        <translation>Ce minuteur exécute n'importe quel programme à l'heure voulue. Choisissez un programme ou un script, ou une fonction d'alimentation de ZOL dans la liste.</translation>
    </message>
    <message>
        <source> Timer configuration </source>
        <translation> Minuteur </translation>
    </message>
    <message>
        <source>Command line</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Look for exe or cmd file</source>
        <translation>Chercher un programme ou un script</translation>
    </message>
    <message>
        <source>Test right now</source>
        <translation>Tester maintenant</translation>
    </message>
    <message>
        <source>Show warning</source>
        <translation>Avertir</translation>
    </message>
    <message>
        <source>seconds before task runs (0 = no warning)</source>
        <translation>secondes avant la tâche (0 = jamais)</translation>
    </message>
    <message>
        <source>Countdown calculation:</source>
        <translation>Compte à rebours :</translation>
    </message>
    <message>
        <source>Click here to read important information!</source>
        <translation>Cliquez ici pour lire des informations importantes !</translation>
    </message>
    <message>
        <source>Execution date and time: </source>
        <translation>Date et heure d'exécution : </translation>
    </message>
    <message>
        <source>Execute only when computer is idle</source>
        <translation>Exécuter seulement si l'ordinateur est inactif</translation>
    </message>
    <message>
        <source>If computer was not running at specified time, execute task at first restart after</source>
        <translation>Si l'ordinateur était éteint à l'heure prévue, exécuter au démarrage suivant</translation>
    </message>
    <message>
        <source>Start Timer</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Stop Timer</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Waiting for your commands....</source>
        <translation>En attente de vos ordres....</translation>
    </message>
    <message>
        <source>days,</source>
        <translation>j,</translation>
    </message>
    <message>
        <source>hours,</source>
        <translation>h,</translation>
    </message>
    <message>
        <source>mins and</source>
        <translation>min et</translation>
    </message>
    <message>
        <source>secs</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Countdown days</source>
        <translation>Compte à rebours, jours</translation>
    </message>
    <message>
        <source>Countdown hours</source>
        <translation>Compte à rebours, heures</translation>
    </message>
    <message>
        <source>Countdown minutes</source>
        <translation>Compte à rebours, minutes</translation>
    </message>
    <message>
        <source>Countdown seconds</source>
        <translation>Compte à rebours, secondes</translation>
    </message>
    <message>
        <source>Execution date</source>
        <translation>Date d'exécution</translation>
    </message>
    <message>
        <source>Execution time</source>
        <translation>Heure d'exécution</translation>
    </message>
    <message>
        <source>Execution date and time now</source>
        <translation>Exécution maintenant</translation>
    </message>
    <message>
        <source>ZOL Timer Configuration</source>
        <translation>Réglage du minuteur ZOL</translation>
    </message>
    <message>
        <source>now</source>
        <extracomment>a small button beside the time picker</extracomment>
        <translation>maint.</translation>
    </message>
    <message>
        <source>Then wait for:</source>
        <translation>Puis attendre :</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>rien</translation>
    </message>
    <message>
        <source>the CPU idle</source>
        <translation>l'inactivité du processeur</translation>
    </message>
    <message>
        <source>the user away</source>
        <translation>l'absence de l'utilisateur</translation>
    </message>
    <message>
        <source>a process to end</source>
        <translation>la fin d'un processus</translation>
    </message>
    <message>
        <source>the battery at or below</source>
        <translation>la batterie à au plus</translation>
    </message>
    <message>
        <source>the network quiet</source>
        <translation>un réseau calme</translation>
    </message>
    <message>
        <source>Minutes without input</source>
        <translation>Minutes sans saisie</translation>
    </message>
    <message>
        <source>name or pid:</source>
        <translation>nom ou pid :</translation>
    </message>
    <message>
        <source>Battery percent</source>
        <translation>Pourcentage de batterie</translation>
    </message>
    <message>
        <source>Network KiB/s</source>
        <translation>Réseau Kio/s</translation>
    </message>
    <message>
        <source>Quiet minutes</source>
        <translation>Minutes de calme</translation>
    </message>
    <message>
        <source>min without input</source>
        <translation>min sans saisie</translation>
    </message>
    <message>
        <source>KiB/s for</source>
        <translation>Kio/s pendant</translation>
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
        <translation>Tâche prévue le </translation>
    </message>
    <message>
        <source>Execution datetime: </source>
        <translation>Exécution : </translation>
    </message>
    <message>
        <source>, now: </source>
        <translation>, maintenant : </translation>
    </message>
    <message>
        <source>Error: execution date and time should be in the future! Now: </source>
        <translation>Erreur : la date et l'heure doivent être dans le futur ! Maintenant : </translation>
    </message>
    <message>
        <source>'Countdown' section doesn't show actual timer values, it only helps to calculate execution date and time. Make sure you understand that ZOL Timer works with execution date and time values only!</source>
        <translation>La partie « Compte à rebours » n'affiche pas l'état du minuteur, elle aide seulement à calculer la date et l'heure d'exécution. Le minuteur ZOL ne travaille qu'avec la date et l'heure d'exécution !</translation>
    </message>
    <message>
        <source>Please specify datetime in the future!</source>
        <translation>Veuillez indiquer une date dans le futur !</translation>
    </message>
    <message>
        <source>Please specify command line!</source>
        <translation>Veuillez indiquer une commande !</translation>
    </message>
    <message>
        <source>Exec datetime: </source>
        <translation>Exécution : </translation>
    </message>
    <message>
        <source>Timer disabled.</source>
        <translation>Minuteur désactivé.</translation>
    </message>
    <message>
        <source>Timer is done, waiting for CPU idle state...</source>
        <translation>Heure atteinte, attente de l'inactivité du processeur...</translation>
    </message>
    <message>
        <source>Timer is done, </source>
        <translation>Heure atteinte, </translation>
    </message>
</context>
<context>
    <name>TrayProgram</name>
    <message>
        <source>Could not start "%1": %2</source>
        <translation>Impossible de lancer "%1" : %2</translation>
    </message>
    <message>
        <source>The connection to the %1 bus was lost and cannot be made again; what goes through it does nothing until it is back. Quellwatt keeps trying.</source>
        <translation>La connexion au bus %1 est perdue et ne peut être rétablie ; ce qui passe par lui reste sans effet jusqu'à son retour. Quellwatt continue d'essayer.</translation>
    </message>
    <message>
        <source>The remote control has a password of its own now (user "%1"). The RemoteControl page of the configuration shows it.</source>
        <translation>La commande à distance a maintenant son propre mot de passe (utilisateur "%1"). La page Commande à distance de la configuration l'affiche.</translation>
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
        <translation>le processeur soit inactif</translation>
    </message>
    <message>
        <source>the user to be away %1</source>
        <translation>l'utilisateur soit absent depuis %1</translation>
    </message>
    <message>
        <source>'%1' (pid %2) to end</source>
        <translation>'%1' (pid %2) se termine</translation>
    </message>
    <message>
        <source>the battery to fall to %1 %</source>
        <translation>la batterie descende à %1 %</translation>
    </message>
    <message>
        <source>the network to be quiet (below %1 KiB/s for %2)</source>
        <translation>le réseau soit calme (moins de %1 Kio/s pendant %2)</translation>
    </message>
    <message>
        <source>Please specify a time away of more than zero!</source>
        <translation>Veuillez indiquer une durée d'absence supérieure à zéro !</translation>
    </message>
    <message>
        <source>Please specify the process to wait for!</source>
        <translation>Veuillez indiquer le processus à attendre !</translation>
    </message>
    <message>
        <source>Please specify a battery level from 1 to 99 %!</source>
        <translation>Veuillez indiquer un niveau de batterie de 1 à 99 % !</translation>
    </message>
    <message>
        <source>Please specify a network rate of more than zero KiB/s!</source>
        <translation>Veuillez indiquer un débit réseau supérieur à zéro Kio/s !</translation>
    </message>
    <message>
        <source>Please specify a quiet time of more than zero!</source>
        <translation>Veuillez indiquer une durée de calme supérieure à zéro !</translation>
    </message>
    <message>
        <source>There is no process %1.</source>
        <translation>Il n'y a pas de processus %1.</translation>
    </message>
    <message>
        <source>No process of yours is called '%1'.</source>
        <translation>Aucun de vos processus ne s'appelle '%1'.</translation>
    </message>
    <message>
        <source>Several processes of yours are called '%1' (pid %2): please give the pid of the one to wait for.</source>
        <translation>Plusieurs de vos processus s'appellent '%1' (pid %2) : veuillez indiquer le pid de celui à attendre.</translation>
    </message>
</context>
<context>
    <name>TriggerWaiter</name>
    <message>
        <source>ZOL Timer execution (%1).</source>
        <translation>Minuteur ZOL exécuté (%1).</translation>
    </message>
    <message>
        <source>the user is away</source>
        <translation>utilisateur absent</translation>
    </message>
    <message>
        <source>this desktop does not tell how long the user has been away</source>
        <translation>ce bureau n'indique pas depuis quand l'utilisateur est absent</translation>
    </message>
    <message>
        <source>'%1' (pid %2) ended</source>
        <translation>'%1' (pid %2) terminé</translation>
    </message>
    <message>
        <source>there is no power service</source>
        <translation>aucun service d'énergie ne répond</translation>
    </message>
    <message>
        <source>no battery, on mains power</source>
        <translation>pas de batterie, sur secteur</translation>
    </message>
    <message>
        <source>there is no battery</source>
        <translation>pas de batterie</translation>
    </message>
    <message>
        <source>on mains power, the battery at %1 %</source>
        <translation>sur secteur, batterie à %1 %</translation>
    </message>
    <message>
        <source>battery at %1 %</source>
        <translation>batterie à %1 %</translation>
    </message>
    <message>
        <source>the battery at %1 %</source>
        <translation>la batterie à %1 %</translation>
    </message>
    <message>
        <source>the network counters cannot be read</source>
        <translation>les compteurs du réseau sont illisibles</translation>
    </message>
    <message>
        <source>the network is quiet</source>
        <translation>réseau calme</translation>
    </message>
</context>
<context>
    <name>UserText</name>
    <message>
        <source>the %1 at character %2 is not closed</source>
        <translation>le %1 au caractère %2 n'est pas refermé</translation>
    </message>
    <message>
        <source>the line ends in a backslash with nothing after it</source>
        <translation>la ligne se termine par une barre oblique inverse suivie de rien</translation>
    </message>
    <message>
        <source>there is no program %1 in %2 or on PATH</source>
        <translation>il n'y a aucun programme %1 dans %2 ni dans le PATH</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 est un dossier</translation>
    </message>
    <message>
        <source>%1 is not an executable file</source>
        <translation>%1 n'est pas un fichier exécutable</translation>
    </message>
    <message>
        <source>the command line names no program</source>
        <translation>la ligne de commande ne nomme aucun programme</translation>
    </message>
    <message>
        <source>%1 refused %2</source>
        <translation>%1 a refusé %2</translation>
    </message>
    <message>
        <source>%1 refused %2 (%3)</source>
        <translation>%1 a refusé %2 (%3)</translation>
    </message>
    <message>
        <source>%1 refused %2: %3</source>
        <translation>%1 a refusé %2 : %3</translation>
    </message>
    <message>
        <source>%1 refused %2: %3 (%4)</source>
        <translation>%1 a refusé %2 : %3 (%4)</translation>
    </message>
    <message>
        <source>Not available on this machine (logind's %1 answers "%2")</source>
        <translation>Indisponible sur cette machine (logind répond "%2" à %1)</translation>
    </message>
    <message>
        <source>Not allowed for this user (logind's %1 answers "%2")</source>
        <translation>Non autorisé pour cet utilisateur (logind répond "%2" à %1)</translation>
    </message>
</context>
</TS>

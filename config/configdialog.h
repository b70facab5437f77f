// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/configlogic.h"

#include <QDialog>

class HotkeyEditorPage;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class SpinEdit;

// The configuration dialog "ZOL Configuration" (Tconfigform): six pages of
// controls, each named as in the design (object names such as "e_web_port"),
// forwarding their events to the behaviour (ConfigLogic).
class ConfigDialog : public QDialog, private ConfigView {
    Q_OBJECT
public:
    ConfigDialog(const ConfigServices& services, ConfigPrompts& prompts, QWidget* parent = nullptr);
    ~ConfigDialog() override;

    ConfigLogic& behaviour() { return m_behaviour; }

    // Closing by any button, or by the title bar: the hot keys come back.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildPowerPlansPage();
    QWidget* buildScreenshotsPage();
    QWidget* buildRemotePage();
    // The RemoteControl page's "Home automation" section.
    QWidget* buildHomeAutomationBox();
    void showMqttState();
    void testMqttClicked();
    // The phone page's address for the port field's value, in text and as a QR code.
    void showPhoneAddress();
    void showTlsFingerprint();
    QWidget* buildTimerPage();
    void connectControls();

    // ConfigView
    ConfigFields fields() const override;
    void setFields(const ConfigFields& fields) override;
    bool hasPlansPage() const override { return m_plansPage != nullptr; }
    FavouriteGrid planGrid() const override;
    void setPlanGrid(const FavouriteGrid& grid) override;
    void setPlanList(const QList<PlanListRow>& rows) override;
    QString currentPage() const override;
    void showPage(const QString& page) override;
    void setServerRunning(bool running) override;
    void setAutosave(bool checked) override;
    void setTrayCommandLine(const QString& text) override;
    void setScreenshotFolder(const QString& folder) override;
    HotkeyTable hotkeyTable() const override;
    void closeDialog(bool accepted) override;

    QTabWidget* m_pages;         // ConfigP
    QPushButton* m_helpButton;   // "Help" (bhelp)
    QPushButton* m_okButton;     // OK (bok)
    QPushButton* m_cancelButton; // Cancel (bcancel)
    // General (GeneralP)
    QButtonGroup* m_startOption;    // cstartwithwindows
    QCheckBox* m_ppDisable;         // c_pp_disable
    QCheckBox* m_batDisable;        // c_bat_disable
    QCheckBox* m_redButtonHides;    // c_misc_redbuttonhideszol
    QComboBox* m_trayCommand;       // e_misc_traycommandline
    QToolButton* m_findTrayCommand; // findexefortray
    QLabel* m_about;                // babout
    QLabel* m_reset;                // breset
    // Power Plans (PowerPlansP); null once removed
    QWidget* m_plansPage = nullptr;
    QLineEdit* m_planCells[3][2] = {};    // powerplans rows 1..3: name, id
    QPushButton* m_updatePlans = nullptr; // updateavailplans
    QTableWidget* m_planList = nullptr;   // allpplist
    QMenu* m_planPopup = nullptr;         // powerplanpopup
    // Screenshots (ScreenshotsP)
    QLineEdit* m_ssFolder;         // e_ss_folder
    QToolButton* m_ssFolderButton; // b_ss_folder_open
    QLineEdit* m_ssFileName;       // e_ss_fndatetime
    SpinEdit* m_ssPreTime;         // e_ss_pretime
    SpinEdit* m_ssJpgQuality;      // e_ss_jpgqual
    SpinEdit* m_ssTimer;           // e_ss_timer
    SpinEdit* m_ssTimerCount;      // e_ss_timercount
    QCheckBox* m_ssAutosave;       // c_ss_autosave
    // RemoteControl (RemoteP)
    QCheckBox* m_webAuto;     // c_web_auto
    SpinEdit* m_webPort;      // e_web_port
    QLineEdit* m_webUser;     // e_web_user
    QLineEdit* m_webPass;     // e_web_pass
    QCheckBox* m_webPassShow; // c_web_pass_show: the password in clear
    QLabel* m_webQr;          // l_web_qr: the QR code of the phone page's address
    QLabel* m_webUrl;         // l_web_url: that address in text
    QLabel* m_webTls;         // l_web_tls: the fingerprint of the server's TLS certificate
    // The certificate's folder, for one the server renews while the page is open.
    QFileSystemWatcher* m_tlsRenewals = nullptr;
    QString m_webAddress;     // this machine's LAN address, read when the page is made
    QPushButton* m_webStart;  // "Start" (b_webstart)
    QPushButton* m_webStop;   // "Stop" (b_webstop)
    QPushButton* m_webTest;   // "Test (localhost)" (b_webtest)
    QCheckBox* m_mqttEnabled; // c_mqtt_enabled
    QLineEdit* m_mqttHost;    // e_mqtt_host
    SpinEdit* m_mqttPort;     // e_mqtt_port
    QCheckBox* m_mqttTls;     // c_mqtt_tls
    QLineEdit* m_mqttCaFile;  // e_mqtt_cafile: empty, the system's CA store
    QToolButton* m_mqttCa;    // b_mqtt_cafile: picks the CA file
    QLineEdit* m_mqttUser;    // e_mqtt_user
    QLineEdit* m_mqttPass;    // e_mqtt_pass
    QLineEdit* m_mqttNode;    // e_mqtt_node
    QLineEdit* m_mqttPrefix;  // e_mqtt_prefix
    QPushButton* m_mqttTest;  // "Test" (b_mqtttest): one connection with the fields as they are
    QLabel* m_mqttState;      // l_mqtt_state: the link's state, or the test's outcome
    class MqttProbe* m_mqttProbe = nullptr;
    // Timer / CPU idle (TimerP)
    SpinEdit* m_idleMaxCpu;     // e_idle_maxcpu
    QComboBox* m_idleMode;      // e_idle_mode
    SpinEdit* m_idleTestPeriod; // e_idle_testperiod
    SpinEdit* m_maxAwayTime;    // e_timer_maxawaytime
    // Hot keys (HotkeyP)
    HotkeyEditorPage* m_hotkeyPage;

    ConfigLogic m_behaviour;
    bool m_closed = false;
};

// The desktop's answers for the configuration dialog: plain message boxes,
// the file and folder dialogs, the manual, the browser.
class DesktopConfigPrompts : public ConfigPrompts {
public:
    explicit DesktopConfigPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void message(const QString& text) override;
    bool question(const QString& text) override;
    void error(const QString& text) override;
    QString findExecutable() override;
    QString browseForFolder(const QString& start) override;
    QString chooseCaFile(const QString& start) override;
    void openHelp(const QString& topic) override;
    void openUrl(const QString& url) override;

private:
    QWidget* m_parent;
};

// Opens the configuration dialog modally on its "General" page unless it
// is open already; returns when it has closed.
void openConfigDialog(const ConfigServices& services, QWidget* parent = nullptr);

// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configdialog.h"

#include "config/qrcode.h"
#include "config/spinedit.h"
#include "hotkeys/hotkeyeditorpage.h"
#include "manual/manual.h"
#include "mqtt/mqttlink.h"
#include "mqtt/mqttprobe.h"
#include "platform/socket.h"
#include "remote/http/tlsfingerprint.h"
#include "ui/filedialogfields.h"
#include "ui/findexe.h"
#include "ui/windowmodal.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPointer<ConfigDialog> g_openDialog;

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label in front of its field: the field's name for a screen reader too.
QLabel* labelFor(QWidget* field, const QString& caption, const char* name = nullptr) {
    auto* label = new QLabel(caption);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    return label;
}

// A label over a table: a screen reader takes a table's name from its
// accessible name only, not from a buddy.
QLabel* tableLabel(QTableWidget* table, const QString& caption) {
    table->setAccessibleName(caption);
    return labelFor(table, caption);
}

// A row of a page's grid: the caption labelling its field.
void addLabelledRow(QGridLayout* grid, int row, QWidget* field, const QString& caption) {
    grid->addWidget(labelFor(field, caption), row, 0);
    grid->addWidget(field, row, 1);
}

QLineEdit* lineEdit(const char* name) {
    return named(new QLineEdit, name);
}

SpinEdit* spinEdit(const char* name, SpinRange range) {
    auto* spin = named(new SpinEdit(range.minimum, range.maximum), name);
    spin->setMinimumWidth(120);
    return spin;
}

QCheckBox* checkBox(const char* name, const QString& caption) {
    return named(new QCheckBox(caption), name);
}

QToolButton* glyphButton(const char* name, QStyle::StandardPixmap glyph, const QString& hint) {
    auto* button = named(new QToolButton, name);
    button->setIcon(QApplication::style()->standardIcon(glyph));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    return button;
}

// A link that runs something when clicked or activated from the keyboard.
QLabel* linkLabel(const char* name, const QString& caption, const QString& style) {
    auto* label = named(
        new QLabel(QStringLiteral("<a href=\"#\" style=\"%1\">%2</a>").arg(style, caption.toHtmlEscaped())), name);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setAccessibleName(caption);
    label->setCursor(Qt::PointingHandCursor);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return label;
}

QPushButton* pushButton(const char* name, const QString& caption) {
    return named(new QPushButton(caption), name);
}

// A password field shows "#" for each character.
class HashPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Courier New where it is installed, else the system's monospaced font.
QFont dialogFont() {
    QFont font = QFontDatabase::hasFamily(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    return font;
}

// A table with grid lines whose headers are not clickable; its columns share
// the width.
QTableWidget* table(const char* name, int rows, const QStringList& headers) {
    auto* t = named(new QTableWidget(rows, int(headers.size())), name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionsClickable(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return t;
}

QWidget* page(const char* name) {
    return named(new QWidget, name);
}

// A page taller than the others scrolls up and down: as wide as its content
// and its scroll bar, it leaves the dialog's height to the other pages.
class ScrolledPage : public QScrollArea {
public:
    ScrolledPage() {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // No stop of its own on the keyboard's path; the control the focus
        // comes to is scrolled into view, from wherever it came.
        setFocusPolicy(Qt::NoFocus);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && widget() && widget()->isAncestorOf(now))
                ensureWidgetVisible(now);
        });
    }
    QSize sizeHint() const override {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return {(widget() ? widget()->sizeHint().width() : 0) + bar + 2 * frameWidth(), 0};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

ConfigDialog::ConfigDialog(const ConfigServices& services, ConfigPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_behaviour(services, prompts, *this) {
    setObjectName(QStringLiteral("configform"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr("ZOL Configuration"));
    setFont(dialogFont());

    m_pages = named(new QTabWidget, "ConfigP");
    m_pages->addTab(buildGeneralPage(), tr("General"));
    // Plans hidden: the page is not made at all.
    if (!services.params.pp_disable)
        m_pages->addTab(buildPowerPlansPage(), tr("Power Plans"));
    m_pages->addTab(buildScreenshotsPage(), tr("Screenshots"));
    m_pages->addTab(buildRemotePage(), tr("RemoteControl"));
    m_pages->addTab(buildTimerPage(), tr("Timer / CPU idle"));
    m_hotkeyPage = named(
        new HotkeyEditorPage(services.hotkeyTable ? *services.hotkeyTable : HotkeyTable{}, services.commands, prompts),
        "HotkeyP");
    m_pages->addTab(m_hotkeyPage, tr("Hot keys"));

    m_helpButton = pushButton("bhelp", tr("Help"));
    m_okButton = pushButton("bok", tr("OK"));
    m_okButton->setDefault(true);
    m_cancelButton = pushButton("bcancel", tr("Cancel"));
    for (QPushButton* b : {m_helpButton, m_okButton, m_cancelButton})
        b->setMinimumSize(121, 25);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_helpButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addSpacing(9);
    buttons->addWidget(m_cancelButton);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 10);
    top->addWidget(m_pages);
    top->addSpacing(10);
    top->addLayout(buttons);

    connectControls();
    m_behaviour.dialogCreated();
    // The dialog opens with the start-up option in the keyboard's reach.
    if (QAbstractButton* option = m_startOption->checkedButton())
        option->setFocus();
    // Every page's tab in sight, none behind the tab bar's scroll arrows.
    const int tabs =
        m_pages->tabBar()->sizeHint().width() + top->contentsMargins().left() + top->contentsMargins().right() + 2;
    setFixedSize(sizeHint().expandedTo(QSize(std::max(671, tabs), 418)));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The controls outlive the behaviour by a moment: their last events must not
// reach it.
ConfigDialog::~ConfigDialog() {
    for (QWidget* child : findChildren<QWidget*>())
        child->removeEventFilter(this);
}

QWidget* ConfigDialog::buildGeneralPage() {
    QWidget* general = page("GeneralP");
    auto* group = named(new QGroupBox(tr("Start with Windows and settings location")), "cstartwithwindows");
    auto* groupLayout = new QVBoxLayout(group);
    m_startOption = new QButtonGroup(this);
    const char* const optionNames[] = {"cstartwithwindows0", "cstartwithwindows1", "cstartwithwindows2",
                                       "cstartwithwindows3"};
    const QString options[] = {tr("Do not start automatically, settings for current user"),
                               tr("Do not start automatically, settings for all users"),
                               tr("Run for this user only, settings for this user"),
                               tr("Run for all users, settings for all users")};
    for (int i = 0; i < 4; ++i) {
        auto* radio = named(new QRadioButton(options[i]), optionNames[i]);
        m_startOption->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    m_ppDisable = checkBox("c_pp_disable", tr("Don't show power plans (needs restart)"));
    m_batDisable = checkBox("c_bat_disable", tr("Don't show battery charge information"));
    m_redButtonHides = checkBox("c_misc_redbuttonhideszol", tr("Hide main window when using Red Power Button"));

    m_trayCommand = named(new QComboBox, "e_misc_traycommandline");
    m_trayCommand->setEditable(true);
    m_trayCommand->setInsertPolicy(QComboBox::NoInsert);
    m_trayCommand->setMaxVisibleItems(20);
    m_trayCommand->addItems(m_behaviour.services().commands);
    m_trayCommand->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_findTrayCommand = glyphButton("findexefortray", QStyle::SP_DirOpenIcon, tr("Find .*exe or *.cmd file"));
    QLabel* trayLabel =
        labelFor(m_trayCommand, tr("Command line for tray icon double click (blank = no action)"), "Label13");

    m_about = linkLabel("babout", tr("About Quellwatt"), QString());
    // In the scheme's link colour: a fixed one (navy) vanishes on a dark theme.
    m_reset = linkLabel("breset", tr("Reset all parameters to default"),
                        QStringLiteral("font-weight: bold; text-decoration: underline"));

    auto* tray = new QHBoxLayout;
    tray->addWidget(m_trayCommand);
    tray->addWidget(m_findTrayCommand);
    auto* links = new QHBoxLayout;
    links->addWidget(m_about);
    links->addStretch();
    links->addWidget(m_reset);
    auto* layout = new QVBoxLayout(general);
    layout->addWidget(group);
    layout->addWidget(m_ppDisable);
    layout->addWidget(m_batDisable);
    layout->addWidget(m_redButtonHides);
    layout->addSpacing(6);
    layout->addWidget(trayLabel);
    layout->addLayout(tray);
    layout->addStretch();
    layout->addLayout(links);
    return general;
}

QWidget* ConfigDialog::buildPowerPlansPage() {
    m_plansPage = page("PowerPlansP");
    auto* grid = table("powerplans", 3, {tr("Power plan name"), tr("Power plan GUID")});
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    // Tab goes from cell to cell through their editors, then on to the next
    // control, not round the grid again.
    grid->setTabKeyNavigation(false);
    // Each cell an editor that is always shown.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto* cell = new QLineEdit;
            cell->setObjectName(QStringLiteral("powerplans_%1_%2").arg(row + 1).arg(column));
            cell->setAccessibleName(column == 0 ? tr("Power plan %1 name").arg(row + 1)
                                                : tr("Power plan %1 GUID").arg(row + 1));
            cell->setFrame(false);
            grid->setCellWidget(row, column, cell);
            m_planCells[row][column] = cell;
        }
    }
    grid->setMinimumWidth(2 * 290 + 2 * grid->frameWidth());
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() +
                         3 * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());

    m_updatePlans = pushButton("updateavailplans", tr("Update available plans table"));
    m_updatePlans->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_planList = table("allpplist", 0, {tr("Power plan name"), tr("Power Plan GUID")});
    m_planList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_planList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_planList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_planList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_planList->setTabKeyNavigation(false); // the arrow keys move in it, Tab moves on
    m_planPopup = named(new QMenu(this), "powerplanpopup");
    const char* const items[] = {"SetasfavoritePowerPlan11", "SetasfavoritePowerPlan21", "SetasfavoritePowerPlan31"};
    for (int slot = 0; slot < 3; ++slot) {
        QAction* action = m_planPopup->addAction(tr("Set as favorite Power Plan %1").arg(slot + 1));
        action->setObjectName(QLatin1String(items[slot]));
        connect(action, &QAction::triggered, this,
                [this, slot] { m_behaviour.setAsFavoriteClicked(slot, m_planList->currentRow()); });
    }

    auto* layout = new QVBoxLayout(m_plansPage);
    layout->addWidget(tableLabel(grid, tr("Your favorite three power plans (for advanced users only!):")));
    layout->addWidget(grid);
    layout->addWidget(m_updatePlans);
    layout->addWidget(tableLabel(m_planList, tr("All power plans (right click to set power plan as favorite):")));
    layout->addWidget(m_planList, 1);
    return m_plansPage;
}

QWidget* ConfigDialog::buildScreenshotsPage() {
    QWidget* screenshots = page("ScreenshotsP");
    m_ssFolder = lineEdit("e_ss_folder");
    m_ssFolderButton = glyphButton("b_ss_folder_open", QStyle::SP_DirOpenIcon, tr("Select folder"));
    m_ssFileName = lineEdit("e_ss_fndatetime");
    m_ssPreTime = spinEdit("e_ss_pretime", kPreTimeRange);
    m_ssJpgQuality = spinEdit("e_ss_jpgqual", kJpgQualityRange);
    m_ssTimer = spinEdit("e_ss_timer", kScreenshotTimerRange);
    m_ssTimerCount = spinEdit("e_ss_timercount", kTimerCountRange);
    m_ssAutosave = checkBox("c_ss_autosave", tr("Autosave screenshots (no filename confirmation)"));

    auto* layout = new QGridLayout(screenshots);
    layout->addWidget(labelFor(m_ssFolder, tr("Default folder for screenshots")), 0, 0);
    auto* folder = new QHBoxLayout;
    folder->addWidget(m_ssFolder);
    folder->addWidget(m_ssFolderButton);
    layout->addLayout(folder, 0, 1, 1, 2);
    layout->addWidget(labelFor(m_ssFileName, tr("File name (datetime formatted)")), 1, 0);
    layout->addWidget(m_ssFileName, 1, 1, 1, 2);
    struct Row {
        SpinEdit* field;
        const char* caption;
    };
    const Row rows[] = {{m_ssPreTime, QT_TR_NOOP("Pre-capture time (milliseconds)")},
                        {m_ssJpgQuality, QT_TR_NOOP("JPG quality (0=min, 100=max)")},
                        {m_ssTimer, QT_TR_NOOP("Screenshot timer (seconds)")},
                        {m_ssTimerCount, QT_TR_NOOP("Execute timer N times")}};
    int line = 2;
    for (const Row& row : rows) {
        addLabelledRow(layout, line, row.field, tr(row.caption));
        ++line;
    }
    auto* countNote = new QLabel(tr("No confirmations if N>1"));
    m_ssTimerCount->setAccessibleDescription(countNote->text());
    layout->addWidget(countNote, line - 1, 2);
    layout->addWidget(m_ssAutosave, line, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(line + 1, 1);
    return screenshots;
}

QWidget* ConfigDialog::buildRemotePage() {
    auto* scroller = named(new ScrolledPage, "RemoteP");
    scroller->setAccessibleName(tr("RemoteControl"));
    auto* remote = new QWidget;
    m_webAuto = checkBox("c_web_auto", tr("Start server automatically"));
    m_webPort = spinEdit("e_web_port", kPortRange);
    m_webUser = lineEdit("e_web_user");
    m_webPass = lineEdit("e_web_pass");
    m_webPass->setEchoMode(QLineEdit::Password);
    auto* hashes = new HashPasswordStyle;
    hashes->setParent(m_webPass);
    m_webPass->setStyle(hashes);
    m_webStart = pushButton("b_webstart", tr("Start"));
    m_webStop = pushButton("b_webstop", tr("Stop"));
    m_webTest = pushButton("b_webtest", tr("Test (localhost)"));

    auto* fields = new QGridLayout;
    addLabelledRow(fields, 0, m_webPort, tr("Port"));
    addLabelledRow(fields, 1, m_webUser, tr("Username"));
    addLabelledRow(fields, 2, m_webPass, tr("Password"));
    // The password the server drew for itself is read off here.
    m_webPassShow = checkBox("c_web_pass_show", tr("Show"));
    m_webPassShow->setAccessibleName(tr("Show the password"));
    connect(m_webPassShow, &QCheckBox::toggled, m_webPass,
            [this](bool shown) { m_webPass->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    fields->addWidget(m_webPassShow, 2, 2);
    fields->setColumnStretch(2, 1);
    m_webUser->setMinimumWidth(240);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_webStart, m_webStop, m_webTest}) {
        b->setMinimumSize(121, 25);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // A phone on the same network opens the phone page from the QR code.
    m_webAddress = QString::fromStdString(platform::lanAddress());
    m_webQr = named(new QLabel, "l_web_qr");
    m_webUrl = named(new QLabel, "l_web_url");
    m_webUrl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_webTls = named(new QLabel, "l_web_tls");
    m_webTls->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_webPort, &QSpinBox::valueChanged, this, [this] { showPhoneAddress(); });
    auto* phone = new QHBoxLayout;
    phone->addWidget(m_webQr);
    auto* phoneText = new QVBoxLayout;
    phoneText->addWidget(m_webUrl);
    phoneText->addWidget(m_webTls);
    phoneText->addStretch();
    phone->addLayout(phoneText, 1);
    // The web server's controls on top, the broker's in their section below.
    auto* layout = new QVBoxLayout(remote);
    layout->addWidget(m_webAuto);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addLayout(phone);
    layout->addSpacing(6);
    layout->addWidget(buildHomeAutomationBox());
    layout->addStretch();
    scroller->setWidget(remote);
    // The running server renews its certificate in the settings folder.
    m_tlsRenewals = new QFileSystemWatcher(remote);
    connect(m_tlsRenewals, &QFileSystemWatcher::directoryChanged, this, &ConfigDialog::showTlsFingerprint);
    showPhoneAddress();
    showTlsFingerprint();
    return scroller;
}

QWidget* ConfigDialog::buildHomeAutomationBox() {
    auto* box = named(new QGroupBox(tr("Home automation")), "g_mqtt");
    m_mqttEnabled = checkBox("c_mqtt_enabled", tr("Connect to an MQTT broker"));
    m_mqttHost = lineEdit("e_mqtt_host");
    m_mqttPort = spinEdit("e_mqtt_port", kMqttPortRange);
    m_mqttPort->setMinimumWidth(80); // five digits, with TLS beside it
    m_mqttTls = checkBox("c_mqtt_tls", tr("TLS"));
    m_mqttCaFile = lineEdit("e_mqtt_cafile");
    m_mqttCaFile->setPlaceholderText(tr("the system's CA store"));
    // As wide as its column leaves beside the button: the row does not
    // widen the section.
    m_mqttCaFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_mqttCa = glyphButton("b_mqtt_cafile", QStyle::SP_DirOpenIcon, tr("Select a CA file"));
    m_mqttUser = lineEdit("e_mqtt_user");
    m_mqttPass = lineEdit("e_mqtt_pass");
    m_mqttPass->setEchoMode(QLineEdit::Password);
    m_mqttNode = lineEdit("e_mqtt_node");
    m_mqttNode->setPlaceholderText(QSysInfo::machineHostName());
    m_mqttPrefix = lineEdit("e_mqtt_prefix");
    m_mqttPrefix->setPlaceholderText(QStringLiteral("homeassistant"));
    m_mqttTest = pushButton("b_mqtttest", tr("Test"));
    m_mqttTest->setMinimumSize(121, 25);
    m_mqttState = named(new QLabel, "l_mqtt_state");
    m_mqttState->setWordWrap(true);
    // The fields give the section its width; the state line wraps in it.
    m_mqttState->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_mqttState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The port follows TLS while it is the other one's standard port.
    connect(m_mqttTls, &QCheckBox::toggled, this, [this](bool tls) {
        if (m_mqttPort->value() == (tls ? 1883 : 8883))
            m_mqttPort->setValue(tls ? 8883 : 1883);
    });
    auto* port = new QHBoxLayout;
    port->addWidget(m_mqttPort);
    port->addWidget(m_mqttTls);
    port->addStretch();
    auto* grid = new QGridLayout;
    addLabelledRow(grid, 0, m_mqttHost, tr("Broker"));
    grid->addWidget(labelFor(m_mqttPort, tr("Port")), 1, 0);
    grid->addLayout(port, 1, 1);
    auto* caFile = new QHBoxLayout;
    caFile->addWidget(m_mqttCaFile);
    caFile->addWidget(m_mqttCa);
    grid->addWidget(labelFor(m_mqttCaFile, tr("CA file")), 2, 0);
    grid->addLayout(caFile, 2, 1);
    addLabelledRow(grid, 3, m_mqttUser, tr("Username"));
    addLabelledRow(grid, 4, m_mqttPass, tr("Password"));
    addLabelledRow(grid, 5, m_mqttNode, tr("Node name"));
    addLabelledRow(grid, 6, m_mqttPrefix, tr("Discovery prefix"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_mqttEnabled);
    layout->addLayout(grid);
    layout->addWidget(m_mqttTest, 0, Qt::AlignLeft);
    layout->addWidget(m_mqttState);
    layout->addStretch();
    if (MqttLink* link = m_behaviour.services().mqtt)
        connect(link, &MqttLink::stateChanged, this, &ConfigDialog::showMqttState);
    connect(m_mqttTest, &QPushButton::clicked, this, &ConfigDialog::testMqttClicked);
    showMqttState();
    return box;
}

void ConfigDialog::showMqttState() {
    if (m_mqttProbe && m_mqttProbe->running())
        return;
    const MqttLink* link = m_behaviour.services().mqtt;
    m_mqttState->setText(link ? link->stateText() : tr("Off."));
}

// One connection with the fields as they are now, saved or not.
void ConfigDialog::testMqttClicked() {
    Settings tried = m_behaviour.services().params;
    ScheduledTask task;
    storeFields(fields(), tried, task);
    if (tried.mqtt_host.isEmpty()) {
        m_mqttState->setText(tr("No broker: enter its host name or address."));
        return;
    }
    if (!m_mqttProbe) {
        m_mqttProbe = new MqttProbe(platform::makeMqttClient, this);
        connect(m_mqttProbe, &MqttProbe::finished, this, [this](bool, const QString& text) {
            m_mqttState->setText(text);
            m_mqttTest->setEnabled(true);
        });
    }
    m_mqttTest->setEnabled(false);
    m_mqttState->setText(tr("Testing ..."));
    const MqttTopics topics(tried.mqtt_node, tried.mqtt_prefix, QSysInfo::machineHostName());
    m_mqttProbe->start(mqttOptions(tried, topics));
}

void ConfigDialog::showTlsFingerprint() {
    // The server makes its certificate (and the folder) when it first starts.
    if (m_tlsRenewals->directories().isEmpty())
        m_tlsRenewals->addPath(remoteTlsFolder());
    const QString fingerprint = keptTlsFingerprint();
    if (fingerprint.isEmpty()) {
        m_webTls->setText(tr("HTTPS: the certificate is made when the server first starts."));
        return;
    }
    // Its 32 pairs on two lines, 16 each, as wide as the address above.
    const qsizetype half = fingerprint.size() / 2 + 1;
    m_webTls->setText(tr("HTTPS certificate fingerprint (SHA-256):") + QLatin1Char('\n') + fingerprint.left(half) +
                      QLatin1Char('\n') + fingerprint.mid(half));
}

void ConfigDialog::showPhoneAddress() {
    if (m_webAddress.isEmpty()) {
        m_webQr->clear();
        m_webUrl->setText(tr("This computer has no network address for a phone to reach."));
        return;
    }
    const QString url = remoteAppUrl(m_webAddress, m_webPort->value());
    m_webQr->setPixmap(QPixmap::fromImage(qrCodeImage(url, 4)));
    m_webQr->setAccessibleName(tr("QR code of %1").arg(url));
    m_webUrl->setText(tr("The phone page, on this network:") + QLatin1Char('\n') + url);
}

QWidget* ConfigDialog::buildTimerPage() {
    QWidget* timer = page("TimerP");
    m_idleMaxCpu = spinEdit("e_idle_maxcpu", kIdleMaxCpuRange);
    m_idleMode = named(new QComboBox, "e_idle_mode");
    m_idleMode->addItems({tr("Avg"), tr("Peak")});
    m_idleTestPeriod = spinEdit("e_idle_testperiod", kTestPeriodRange);
    m_maxAwayTime = spinEdit("e_timer_maxawaytime", kMaxAwayTimeRange);
    auto* layout = new QGridLayout(timer);
    addLabelledRow(layout, 0, m_idleMaxCpu, tr("CPU idle threshold, %"));
    addLabelledRow(layout, 1, m_idleMode, tr("CPU measurement mode"));
    addLabelledRow(layout, 2, m_idleTestPeriod, tr("Test period, seconds"));
    addLabelledRow(layout, 3, m_maxAwayTime, tr("Timer max away time, minutes"));
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(4, 1);
    return timer;
}

void ConfigDialog::connectControls() {
    ConfigLogic* b = &m_behaviour;
    connect(m_okButton, &QPushButton::clicked, b, &ConfigLogic::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, b, &ConfigLogic::cancelClicked);
    connect(m_helpButton, &QPushButton::clicked, b, &ConfigLogic::helpClicked);
    connect(m_reset, &QLabel::linkActivated, b, &ConfigLogic::resetClicked);
    connect(m_about, &QLabel::linkActivated, b, &ConfigLogic::aboutClicked);
    connect(m_findTrayCommand, &QToolButton::clicked, b, &ConfigLogic::findTrayCommandClicked);
    connect(m_ssFolderButton, &QToolButton::clicked, b, &ConfigLogic::folderClicked);
    connect(m_mqttCa, &QToolButton::clicked, b, &ConfigLogic::caFileClicked);
    connect(m_ssTimerCount, &QSpinBox::editingFinished, this,
            [this] { m_behaviour.timerCountLeft(m_ssTimerCount->value()); });
    connect(m_webStart, &QPushButton::clicked, this,
            [this] { m_behaviour.webStartClicked(m_webPort->committedValue()); });
    connect(m_webStop, &QPushButton::clicked, b, &ConfigLogic::webStopClicked);
    connect(m_webTest, &QPushButton::clicked, this,
            [this] { m_behaviour.webTestClicked(m_webPort->committedValue()); });
    if (m_plansPage) {
        connect(m_updatePlans, &QPushButton::clicked, b, &ConfigLogic::updatePlansClicked);
        connect(m_planList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            if (canShowPlanPopup(m_behaviour.planList(), m_planList->currentRow()))
                m_planPopup->popup(m_planList->viewport()->mapToGlobal(at));
        });
    }
    // The dialog sees every key first: F1 must reach it from any control.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool ConfigDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        m_behaviour.helpClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ConfigDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_behaviour.helpClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ConfigDialog::done(int result) {
    if (!m_closed) {
        m_closed = true;
        m_behaviour.dialogClosed();
    }
    QDialog::done(result);
}

ConfigFields ConfigDialog::fields() const {
    ConfigFields f;
    f.startWithWindows = std::max(0, m_startOption->checkedId());
    f.ppDisable = m_ppDisable->isChecked();
    f.batDisable = m_batDisable->isChecked();
    f.redButtonHidesZol = m_redButtonHides->isChecked();
    f.trayCommandLine = m_trayCommand->currentText();
    f.ssFolder = m_ssFolder->text();
    f.ssFileNameMask = m_ssFileName->text();
    f.ssPreTime = m_ssPreTime->committedValue();
    f.ssJpgQuality = m_ssJpgQuality->committedValue();
    f.ssTimer = m_ssTimer->committedValue();
    f.ssTimerCount = m_ssTimerCount->committedValue();
    f.ssAutosave = m_ssAutosave->isChecked();
    f.webAuto = m_webAuto->isChecked();
    f.webPort = m_webPort->committedValue();
    f.webUser = m_webUser->text();
    f.webPass = m_webPass->text();
    f.idleMaxCpu = m_idleMaxCpu->committedValue();
    f.idleMode = std::max(0, m_idleMode->currentIndex());
    f.idleTestPeriod = m_idleTestPeriod->committedValue();
    f.timerMaxAwayTime = m_maxAwayTime->committedValue();
    f.mqttEnabled = m_mqttEnabled->isChecked();
    f.mqttHost = m_mqttHost->text();
    f.mqttPort = m_mqttPort->committedValue();
    f.mqttTls = m_mqttTls->isChecked();
    f.mqttCaFile = m_mqttCaFile->text();
    f.mqttUser = m_mqttUser->text();
    f.mqttPass = m_mqttPass->text();
    f.mqttNode = m_mqttNode->text();
    f.mqttPrefix = m_mqttPrefix->text();
    return f;
}

void ConfigDialog::setFields(const ConfigFields& f) {
    m_startOption->button(f.startWithWindows)->setChecked(true);
    m_ppDisable->setChecked(f.ppDisable);
    m_batDisable->setChecked(f.batDisable);
    m_redButtonHides->setChecked(f.redButtonHidesZol);
    m_trayCommand->setEditText(f.trayCommandLine);
    m_ssFolder->setText(f.ssFolder);
    m_ssFileName->setText(f.ssFileNameMask);
    m_ssPreTime->setValue(f.ssPreTime);
    m_ssJpgQuality->setValue(f.ssJpgQuality);
    m_ssTimer->setValue(f.ssTimer);
    m_ssTimerCount->setValue(f.ssTimerCount);
    m_ssAutosave->setChecked(f.ssAutosave);
    m_webAuto->setChecked(f.webAuto);
    m_webPort->setValue(f.webPort);
    m_webUser->setText(f.webUser);
    m_webPass->setText(f.webPass);
    m_idleMaxCpu->setValue(f.idleMaxCpu);
    m_idleMode->setCurrentIndex(f.idleMode);
    m_idleTestPeriod->setValue(f.idleTestPeriod);
    m_maxAwayTime->setValue(f.timerMaxAwayTime);
    m_mqttEnabled->setChecked(f.mqttEnabled);
    m_mqttHost->setText(f.mqttHost);
    // TLS before the port: its toggle would move a standard port along.
    m_mqttTls->setChecked(f.mqttTls);
    m_mqttCaFile->setText(f.mqttCaFile);
    m_mqttPort->setValue(f.mqttPort);
    m_mqttUser->setText(f.mqttUser);
    m_mqttPass->setText(f.mqttPass);
    m_mqttNode->setText(f.mqttNode);
    m_mqttPrefix->setText(f.mqttPrefix);
}

FavouriteGrid ConfigDialog::planGrid() const {
    FavouriteGrid grid;
    for (int slot = 0; slot < 3; ++slot) {
        grid.name[slot] = m_planCells[slot][0]->text();
        grid.id[slot] = m_planCells[slot][1]->text();
    }
    return grid;
}

void ConfigDialog::setPlanGrid(const FavouriteGrid& grid) {
    for (int slot = 0; slot < 3; ++slot) {
        m_planCells[slot][0]->setText(grid.name[slot]);
        m_planCells[slot][1]->setText(grid.id[slot]);
    }
}

void ConfigDialog::setPlanList(const QList<PlanListRow>& rows) {
    if (!m_planList)
        return;
    m_planList->setRowCount(0);
    m_planList->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        m_planList->setItem(row, 0, new QTableWidgetItem(rows[row].caption));
        if (!rows[row].placeholder)
            m_planList->setItem(row, 1, new QTableWidgetItem(rows[row].id));
    }
}

QString ConfigDialog::currentPage() const {
    return m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : QString();
}

void ConfigDialog::showPage(const QString& name) {
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->objectName() == name)
            m_pages->setCurrentIndex(i);
}

void ConfigDialog::setServerRunning(bool running) {
    QPushButton* now = running ? m_webStop : m_webStart;
    QPushButton* done = running ? m_webStart : m_webStop;
    now->setEnabled(true);
    m_webTest->setEnabled(running);
    // The button just pressed goes grey: the focus goes to the one that
    // undoes it, not on to the next control (Help, which Enter would open).
    if (done->hasFocus())
        now->setFocus(Qt::OtherFocusReason);
    done->setEnabled(false);
    if (running)
        showTlsFingerprint();
}

void ConfigDialog::setAutosave(bool checked) {
    m_ssAutosave->setChecked(checked);
}

void ConfigDialog::setTrayCommandLine(const QString& text) {
    m_trayCommand->setEditText(text);
}

void ConfigDialog::setScreenshotFolder(const QString& folder) {
    m_ssFolder->setText(folder);
}

HotkeyTable ConfigDialog::hotkeyTable() const {
    return m_hotkeyPage->table();
}

void ConfigDialog::closeDialog(bool accepted) {
    if (accepted)
        accept();
    else
        reject();
}

void DesktopConfigPrompts::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool DesktopConfigPrompts::question(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    return box.exec() == QMessageBox::Yes;
}

void DesktopConfigPrompts::error(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quellwatt"), text, QMessageBox::Ok, m_parent);
    box.exec();
}

QString DesktopConfigPrompts::findExecutable() {
    return findExe(m_parent);
}

QString DesktopConfigPrompts::browseForFolder(const QString& start) {
    QFileDialog dialog(m_parent, QCoreApplication::translate("DesktopConfigPrompts", "Select Folder"), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    labelFileDialogFields(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString DesktopConfigPrompts::chooseCaFile(const QString& start) {
    QFileDialog dialog(m_parent, QCoreApplication::translate("DesktopConfigPrompts", "Select a CA file"),
                       start.isEmpty() ? QStringLiteral("/etc/ssl/certs") : start);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QCoreApplication::translate("DesktopConfigPrompts", "Certificates (*.pem *.crt *.cer)"),
                           QCoreApplication::translate("DesktopConfigPrompts", "All files (*)")});
    labelFileDialogFields(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void DesktopConfigPrompts::openHelp(const QString& topic) {
    ::openHelp(topic);
}

void DesktopConfigPrompts::openUrl(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}

void openConfigDialog(const ConfigServices& services, QWidget* parent) {
    if (g_openDialog)
        return;
    DesktopConfigPrompts prompts;
    ConfigDialog dialog(services, prompts, parent);
    prompts.setParent(&dialog);
    g_openDialog = &dialog;
    execWindowModal(dialog, parent);
}

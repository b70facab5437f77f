// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/config/configrig.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/testrunner.h"
#include "tests/support/textcontrast.h"
#include "tests/support/translationscope.h"
#include "ui/findexe.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>

namespace {

// A check box or radio button takes a click on its indicator; other
// controls in their middle.
void click(QWidget* widget) {
    QVERIFY(widget);
    const bool indicator = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {},
                      indicator ? QPoint(6, widget->height() / 2) : widget->rect().center());
}

// Types `text` over what a field holds and leaves it with Tab.
void retype(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

QStringList tabCaptions(const QTabWidget* pages) {
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions.append(pages->tabText(i));
    return captions;
}

} // namespace

class TestConfigDialog : public QObject {
    Q_OBJECT
private slots:
    void pagesAndControls();
    void remotePageScrollsToTheFocus();
    void captionsInTheUsersLanguage_data();
    void captionsInTheUsersLanguage();
    void rangesClampValues_data();
    void rangesClampValues();
    void typedValuesAreClamped_data();
    void typedValuesAreClamped();
    void okStoresEveryControl();
    void helpOpensThePagesAnchor_data();
    void helpOpensThePagesAnchor();
    void hiddenPlansRemoveTheirPage();
    void incompletePlanTableIsRefused();
    void planManagementChange_data();
    void planManagementChange();
    void resetThenCancelKeepsTheDefaultsInMemory();
    void startupOptionWritesTheLoginEntry();
    void unwritableSettingsAreNotLost();
    void leavingTheCountChecksAutosave_data();
    void leavingTheCountChecksAutosave();
    void pickers();
    void planListAndFavourites();
    void programPickerAddsNoSuffix();
    void hotkeysAreOffWhileOpen_data();
    void hotkeysAreOffWhileOpen();
    void controlsAreNamed_data();
    void controlsAreNamed();
    void textStandsOutInEveryScheme_data();
    void textStandsOutInEveryScheme();
    void tabLeavesTheTables_data();
    void tabLeavesTheTables();
    void fileDialogsAreNamed_data();
    void fileDialogsAreNamed();
};

void TestConfigDialog::captionsInTheUsersLanguage_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("languages"); // LANGUAGE
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("startOption");
    const QStringList english = {"General",       "Power Plans",      "Screenshots",
                                 "RemoteControl", "Timer / CPU idle", "Hot keys"};
    const QString englishOption = "Start with Windows and settings location";
    QTest::newRow("German") << QByteArray("LANG") << QByteArray("de_DE.UTF-8") << QByteArray()
                            << QStringList{"Allgemein",     "Energieprofile",           "Bildschirmfotos",
                                           "Fernsteuerung", "Zeitgeber / CPU-Leerlauf", "Tastenkürzel"}
                            << "Beim Anmelden starten und Ort der Einstellungen";
    QTest::newRow("French") << QByteArray("LANG") << QByteArray("fr_FR.UTF-8") << QByteArray()
                            << QStringList{"Général",
                                           "Profils d'énergie",
                                           "Captures d'écran",
                                           "Commande à distance",
                                           "Minuteur / inactivité",
                                           "Raccourcis"}
                            << "Lancer à l'ouverture de session et emplacement des réglages";
    QTest::newRow("C") << QByteArray("LANG") << QByteArray("C.UTF-8") << QByteArray() << english << englishOption;
    // gettext's rule: the C locale reads no LANGUAGE list.
    QTest::newRow("C with LANGUAGE") << QByteArray("LC_ALL") << QByteArray("C") << QByteArray("de") << english
                                     << englishOption;
    QTest::newRow("English") << QByteArray("LANG") << QByteArray("en_GB.UTF-8") << QByteArray() << english
                             << englishOption;
    QTest::newRow("no translation") << QByteArray("LANG") << QByteArray("fi_FI.UTF-8") << QByteArray() << english
                                    << englishOption;
}

// The dialog in the user's language, with every caption whole: a label's or
// a button's text fits the width it was given.
void TestConfigDialog::captionsInTheUsersLanguage() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, languages);
    QFETCH(QStringList, pages);
    QFETCH(QString, startOption);
    std::vector<std::pair<const char*, QByteArray>> environment = {{variable.constData(), value}};
    if (!languages.isEmpty())
        environment.emplace_back("LANGUAGE", languages);
    TranslationScope language(environment);
    ConfigRig rig;
    ConfigDialog& dialog = rig.open();
    dialog.show();
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("ConfigP"));
    QVERIFY(tabs);
    QCOMPARE(tabCaptions(tabs), pages);
    QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("cstartwithwindows"))->title(), startOption);
    // Within a 1600 x 900 screen at scale 2 (800 pixels) with a window's
    // frame.
    QVERIFY2(dialog.width() <= 780, qPrintable(QString::number(dialog.width())));
    // Every page's tab whole in the tab bar.
    const QTabBar* bar = tabs->tabBar();
    QVERIFY2(bar->tabRect(bar->count() - 1).right() < bar->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(bar->tabRect(bar->count() - 1).right()).arg(bar->width())));
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (const QWidget* widget : tabs->widget(page)->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            const QString where = tabs->tabText(page) + u'/' + widget->objectName();
            if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap()) {
                const QString text = Qt::mightBeRichText(label->text())
                                         ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                         : label->text();
                // A text of several lines needs the width of its longest.
                int needed = 0;
                for (const QString& line : text.split(u'\n'))
                    needed = std::max(needed, label->fontMetrics().horizontalAdvance(line));
                QVERIFY2(needed <= label->contentsRect().width(),
                         qPrintable(where + u' ' + label->text() +
                                    QStringLiteral(": %1 > %2").arg(needed).arg(label->width())));
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                       button && !button->text().isEmpty()) {
                QVERIFY2(button->sizeHint().width() <= button->width(),
                         qPrintable(where + u' ' + button->text() +
                                    QStringLiteral(": %1 > %2").arg(button->sizeHint().width()).arg(button->width())));
            }
        }
    }
    const QStringList buttons = {dialog.findChild<QPushButton*>(QStringLiteral("bok"))->text(),
                                 dialog.findChild<QPushButton*>(QStringLiteral("bcancel"))->text()};
    const QStringList expected = pages.first() == u"Allgemein" ? QStringList{"OK", "Abbrechen"}
                                 : pages.first() == u"Général" ? QStringList{"OK", "Annuler"}
                                                               : QStringList{"OK", "Cancel"};
    QCOMPARE(buttons, expected);
    dialog.close();
}

// The RemoteControl page scrolls: a keyboard user tabbing down to the home
// automation section's last field, and back up, sees the field reached.
void TestConfigDialog::remotePageScrollsToTheFocus() {
    ConfigRig rig;
    ConfigDialog& dialog = rig.open();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* page = rig.field<QScrollArea>("RemoteP");
    rig.field<QTabWidget>("ConfigP")->setCurrentWidget(page);
    const auto shown = [page](const QWidget* control) {
        const QRect where(control->mapTo(page->viewport(), QPoint()), control->size());
        return page->viewport()->rect().contains(where);
    };
    auto* prefix = rig.field<QLineEdit>("e_mqtt_prefix");
    QVERIFY(!shown(prefix));
    rig.field<QCheckBox>("c_web_auto")->setFocus();
    for (int presses = 0; presses < 40 && QApplication::focusWidget() != prefix; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), prefix);
    QVERIFY(shown(prefix));
    auto* port = rig.field<QSpinBox>("e_web_port");
    for (int presses = 0; presses < 40 && QApplication::focusWidget() != port; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), port);
    QVERIFY(shown(port));
    // From the buttons below the pages back into the section's last control.
    rig.field<QPushButton>("bhelp")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* last = QApplication::focusWidget();
    QVERIFY(rig.field<QGroupBox>("g_mqtt")->isAncestorOf(last));
    QVERIFY2(shown(last), qPrintable(last->objectName()));
    dialog.close();
}

void TestConfigDialog::pagesAndControls() {
    ConfigRig rig;
    ConfigDialog& dialog = rig.open();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ZOL Configuration"));
    QVERIFY(dialog.width() >= 671 && dialog.height() >= 418);
    auto* pages = rig.field<QTabWidget>("ConfigP");
    QCOMPARE(tabCaptions(pages),
             (QStringList{"General", "Power Plans", "Screenshots", "RemoteControl", "Timer / CPU idle", "Hot keys"}));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("GeneralP"));
    QCOMPARE(rig.field<QPushButton>("bhelp")->text(), QStringLiteral("Help"));
    QVERIFY(rig.field<QPushButton>("bok")->isDefault());
    QCOMPARE(rig.field<QPushButton>("bcancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(rig.field<QRadioButton>("cstartwithwindows3")->text(),
             QStringLiteral("Run for all users, settings for all users"));
    QVERIFY(rig.field<QRadioButton>("cstartwithwindows0")->isChecked());
    auto* tray = rig.field<QComboBox>("e_misc_traycommandline");
    QVERIFY(tray->isEditable());
    QCOMPARE(tray->maxVisibleItems(), 20);
    QCOMPARE(tray->count(), 2);
    QCOMPARE(rig.field<QToolButton>("findexefortray")->toolTip(), QStringLiteral("Find .*exe or *.cmd file"));
    QCOMPARE(rig.field<QLabel>("breset")->accessibleName(), QStringLiteral("Reset all parameters to default"));
    QCOMPARE(rig.field<QLineEdit>("e_web_pass")->echoMode(), QLineEdit::Password);
    QCOMPARE(rig.field<QLineEdit>("e_web_pass")->text(), QStringLiteral("kelp"));
    // "Show" beside it shows the password in clear, and hides it again.
    auto* show = rig.field<QCheckBox>("c_web_pass_show");
    QVERIFY(!show->isChecked());
    show->click();
    QCOMPARE(rig.field<QLineEdit>("e_web_pass")->echoMode(), QLineEdit::Normal);
    show->click();
    QCOMPARE(rig.field<QLineEdit>("e_web_pass")->echoMode(), QLineEdit::Password);
    auto* mode = rig.field<QComboBox>("e_idle_mode");
    QCOMPARE(mode->count(), 2);
    QCOMPARE(mode->itemText(1), QStringLiteral("Peak"));
    auto* grid = rig.field<QTableWidget>("powerplans");
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Power plan name"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Power plan GUID"));
    QCOMPARE(rig.field<QLineEdit>("powerplans_2_1")->text(), QStringLiteral("balanced"));
    auto* list = rig.field<QTableWidget>("allpplist");
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("Please update the table"));
    QVERIFY(rig.field<QPushButton>("b_webstart")->isEnabled());
    QVERIFY(!rig.field<QPushButton>("b_webstop")->isEnabled());
    QVERIFY(!rig.field<QPushButton>("b_webtest")->isEnabled());
}

void TestConfigDialog::rangesClampValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("saved"); // the settings value OK writes
    QTest::newRow("count 0, its default") << "e_ss_timercount" << 1 << 9999999 << "0" << 1 << "ss_timercount=1";
    QTest::newRow("quality above") << "e_ss_jpgqual" << 1 << 100 << "500" << 100 << "ss_jpgqual=100";
    QTest::newRow("pre-capture") << "e_ss_pretime" << 0 << 999999999 << "-5" << 0 << "ss_pretime=0";
    QTest::newRow("screenshot timer") << "e_ss_timer" << 1 << 99999999 << "0" << 1 << "ss_timer=1";
    QTest::newRow("port not a number") << "e_web_port" << 1 << 99999999 << "80a" << 1 << "web_port=1";
    QTest::newRow("port in range") << "e_web_port" << 1 << 99999999 << "8081" << 8081 << "web_port=8081";
    QTest::newRow("threshold") << "e_idle_maxcpu" << 0 << 100 << "101" << 100 << "idle_maxcpu=100";
    QTest::newRow("test period below") << "e_idle_testperiod" << 10 << 3600 << "5" << 10 << "idle_testperiod=10";
    QTest::newRow("away time") << "e_timer_maxawaytime" << 0 << 99999999 << "-1" << 0 << "timer_maxawaytime=0";
}

// A stored value outside its field's range shows clamped and is saved so.
void TestConfigDialog::rangesClampValues() {
    QFETCH(QString, field);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, stored);
    QFETCH(int, shown);
    QFETCH(QString, saved);
    ConfigRig rig;
    const QString value = saved.section(u'=', 0, 0);
    if (value == QLatin1String("web_port"))
        rig.params.web_port = stored;
    else {
        const int number = stored.toInt();
        int* const fields[] = {&rig.params.ss_timercount, &rig.params.ss_jpgqual,  &rig.params.ss_pretime,
                               &rig.params.ss_timer,      &rig.params.idle_maxcpu, &rig.params.idle_testperiod,
                               &rig.timerInfo.maxawaytime};
        const char* const names[] = {"ss_timercount", "ss_jpgqual",      "ss_pretime",       "ss_timer",
                                     "idle_maxcpu",   "idle_testperiod", "timer_maxawaytime"};
        for (size_t i = 0; i < std::size(names); ++i)
            if (value == QLatin1String(names[i]))
                *fields[i] = number;
    }
    rig.open();
    auto* spin = rig.field<QSpinBox>(field.toLatin1().constData());
    QCOMPARE(spin->minimum(), minimum);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->value(), shown);
    click(rig.field<QPushButton>("bok"));
    QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(rig.saved(value.toLatin1().constData()), saved.section(u'=', 1));
}

void TestConfigDialog::typedValuesAreClamped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");    // of the quality field, 1 to 100
    QTest::addColumn<QString>("port"); // the port field's, 1 to 99999999
    QTest::newRow("in range") << "75" << 75 << "75";
    QTest::newRow("above the maximum") << "150" << 100 << "150";
    QTest::newRow("below the minimum") << "0" << 1 << "1";
    QTest::newRow("nothing") << "" << 1 << "1";
    QTest::newRow("letters are not taken") << "8x" << 8 << "8";
    QTest::newRow("far above") << "123456789012" << 100 << "99999999";
}

// Leaving a field clamps what was typed; text that is no number reads as
// the minimum.
void TestConfigDialog::typedValuesAreClamped() {
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, port);
    ConfigRig rig;
    rig.open();
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(2);
    auto* quality = rig.field<QSpinBox>("e_ss_jpgqual");
    retype(quality, typed);
    QCOMPARE(quality->value(), value);
    // Typed and confirmed with Enter while the field still has the focus.
    auto* portField = rig.field<QSpinBox>("e_web_port");
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(3);
    portField->setFocus();
    QTest::keyClick(portField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(portField, Qt::Key_Backspace);
    QTest::keyClicks(portField, typed);
    QTest::keyClick(portField, Qt::Key_Return);
    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(rig.params.ss_jpgqual, value);
    QCOMPARE(rig.params.web_port, port);
}

// OK copies every control into the settings and saves them; the main
// window's labels and its battery panel follow.
void TestConfigDialog::okStoresEveryControl() {
    ConfigRig rig;
    rig.open();
    click(rig.field<QCheckBox>("c_bat_disable"));
    click(rig.field<QCheckBox>("c_misc_redbuttonhideszol"));
    rig.field<QComboBox>("e_misc_traycommandline")->setFocus();
    QTest::keyClicks(rig.field<QComboBox>("e_misc_traycommandline"), "zol sleep");
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(1);
    retype(rig.field<QLineEdit>("powerplans_1_0"), "Quiet");
    retype(rig.field<QLineEdit>("powerplans_3_1"), "performance ");
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(2);
    retype(rig.field<QLineEdit>("e_ss_folder"), "/tmp/shots");
    retype(rig.field<QLineEdit>("e_ss_fndatetime"), "yyyy");
    retype(rig.field<QSpinBox>("e_ss_pretime"), "250");
    retype(rig.field<QSpinBox>("e_ss_timer"), "9");
    click(rig.field<QCheckBox>("c_ss_autosave"));
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(3);
    click(rig.field<QCheckBox>("c_web_auto"));
    retype(rig.field<QSpinBox>("e_web_port"), "9090");
    retype(rig.field<QLineEdit>("e_web_user"), "anna");
    retype(rig.field<QLineEdit>("e_web_pass"), "s3cret");
    click(rig.field<QCheckBox>("c_mqtt_enabled"));
    retype(rig.field<QLineEdit>("e_mqtt_host"), " broker.lan ");
    // TLS takes the port along from MQTT's standard port to its own.
    QCOMPARE(rig.field<QSpinBox>("e_mqtt_port")->value(), 1883);
    click(rig.field<QCheckBox>("c_mqtt_tls"));
    QCOMPARE(rig.field<QSpinBox>("e_mqtt_port")->value(), 8883);
    // The CA file's button fills its field with the file picked.
    rig.prompts.caFile = QStringLiteral("/etc/ssl/home ca.pem");
    click(rig.field<QToolButton>("b_mqtt_cafile"));
    QCOMPARE(rig.prompts.caFileStarts, QStringList{QString()});
    QCOMPARE(rig.field<QLineEdit>("e_mqtt_cafile")->text(), rig.prompts.caFile);
    retype(rig.field<QLineEdit>("e_mqtt_user"), "home");
    retype(rig.field<QLineEdit>("e_mqtt_pass"), "p4ss");
    retype(rig.field<QLineEdit>("e_mqtt_node"), "Desk PC");
    retype(rig.field<QLineEdit>("e_mqtt_prefix"), "ha");
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(4);
    retype(rig.field<QSpinBox>("e_idle_maxcpu"), "12");
    auto* mode = rig.field<QComboBox>("e_idle_mode");
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Down);
    retype(rig.field<QSpinBox>("e_idle_testperiod"), "60");
    retype(rig.field<QSpinBox>("e_timer_maxawaytime"), "30");
    click(rig.field<QPushButton>("bok"));

    QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));
    const Settings& p = rig.params;
    QCOMPARE(p.bat_disable, true);
    QCOMPARE(p.misc_redbuttonhideszol, false);
    QCOMPARE(p.misc_traycommandline, QStringLiteral("zol sleep"));
    QCOMPARE(p.pp_1, QStringLiteral("Quiet"));
    QCOMPARE(p.pp_3g, QStringLiteral("performance "));
    QCOMPARE(p.ss_folder, QStringLiteral("/tmp/shots"));
    QCOMPARE(p.ss_fndatetime, QStringLiteral("yyyy"));
    QCOMPARE(p.ss_pretime, 250);
    QCOMPARE(p.ss_timer, 9);
    QCOMPARE(p.ss_autosave, true);
    QCOMPARE(p.web_auto, true);
    QCOMPARE(p.web_port, QStringLiteral("9090"));
    QCOMPARE(p.web_user, QStringLiteral("anna"));
    QCOMPARE(p.web_pass, QStringLiteral("s3cret"));
    QCOMPARE(p.mqtt_enabled, true);
    QCOMPARE(p.mqtt_host, QStringLiteral("broker.lan"));
    QCOMPARE(p.mqtt_tls, true);
    QCOMPARE(p.mqtt_cafile, QStringLiteral("/etc/ssl/home ca.pem"));
    QCOMPARE(p.mqtt_port, 8883);
    QCOMPARE(p.mqtt_user, QStringLiteral("home"));
    QCOMPARE(p.mqtt_pass, QStringLiteral("p4ss"));
    QCOMPARE(p.mqtt_node, QStringLiteral("Desk PC"));
    QCOMPARE(p.mqtt_prefix, QStringLiteral("ha"));
    QCOMPARE(rig.saved("mqtt_pass"), scrambleStr(QStringLiteral("p4ss")));
    QCOMPARE(p.idle_maxcpu, 12);
    QCOMPARE(p.idle_mode, 1);
    QCOMPARE(p.idle_testperiod, 60);
    QCOMPARE(rig.timerInfo.maxawaytime, 30);
    QCOMPARE(rig.saved("web_port"), QStringLiteral("9090"));
    QCOMPARE(rig.saved("pp_1"), QStringLiteral("Quiet"));
    QCOMPARE(rig.calls, (QStringList{"unregisterhotkeys", "commithotkeys", "applystartupoption", "showlogo 1",
                                     "updatepowerlabels", "registerhotkeys"}));
}

void TestConfigDialog::helpOpensThePagesAnchor_data() {
    QTest::addColumn<bool>("plansHidden");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("topic");
    const QString page = QStringLiteral("::/zol_configuration.htm");
    for (bool hidden : {false, true}) {
        const char* set = hidden ? "plans hidden" : "plans shown";
        QTest::addRow("%s: General", set) << hidden << "GeneralP" << page;
        if (!hidden)
            QTest::addRow("%s: Power Plans", set) << hidden << "PowerPlansP" << page + "#pp";
        QTest::addRow("%s: Screenshots", set) << hidden << "ScreenshotsP" << page + "#ss";
        QTest::addRow("%s: RemoteControl", set) << hidden << "RemoteP" << page + "#web";
        QTest::addRow("%s: Timer", set) << hidden << "TimerP" << page + "#timer";
        QTest::addRow("%s: Hot keys", set) << hidden << "HotkeyP" << page + "#hk";
    }
}

// "Help", and F1 from any control whatever the modifiers, open the manual
// at the page shown.
void TestConfigDialog::helpOpensThePagesAnchor() {
    QFETCH(bool, plansHidden);
    QFETCH(QString, page);
    QFETCH(QString, topic);
    ConfigRig rig;
    rig.params.pp_disable = plansHidden;
    rig.open();
    auto* pages = rig.field<QTabWidget>("ConfigP");
    pages->setCurrentWidget(rig.dialog->findChild<QWidget*>(page));
    QCOMPARE(pages->currentWidget()->objectName(), page);
    click(rig.field<QPushButton>("bhelp"));
    QTest::keyClick(rig.field<QPushButton>("bcancel"), Qt::Key_F1);
    QTest::keyClick(pages, Qt::Key_F1, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(rig.prompts.helpTopics, (QStringList{topic, topic, topic}));
    QVERIFY(rig.dialog->isVisible());
}

// With pp_disable the "Power Plans" page is not there and OK checks no
// plan table.
void TestConfigDialog::hiddenPlansRemoveTheirPage() {
    ConfigRig rig;
    rig.params.pp_disable = true;
    rig.params.pp_2 = QString();
    rig.open();
    QCOMPARE(tabCaptions(rig.field<QTabWidget>("ConfigP")),
             (QStringList{"General", "Screenshots", "RemoteControl", "Timer / CPU idle", "Hot keys"}));
    QVERIFY(!rig.dialog->findChild<QTableWidget*>("powerplans"));
    QVERIFY(rig.field<QCheckBox>("c_pp_disable")->isChecked());
    // A reset turns pp_disable off in memory; the grid that was never made
    // is left alone.
    rig.prompts.answers = {true};
    click(rig.field<QLabel>("breset"));
    QCOMPARE(rig.prompts.questions.size(), 1);
    QVERIFY(!rig.params.pp_disable);
    click(rig.field<QCheckBox>("c_pp_disable"));
    rig.prompts.answers = {false};
    click(rig.field<QPushButton>("bok"));
    QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(rig.prompts.messages, QStringList{"PP management is on again..."});
    QCOMPARE(rig.saved("pp_disable"), QStringLiteral("0"));
}

// An empty cell in the favourites' table: OK refuses, shows the page, and
// nothing is saved. A cell of blanks counts as filled.
void TestConfigDialog::incompletePlanTableIsRefused() {
    ConfigRig rig;
    rig.open();
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(3);
    retype(rig.field<QLineEdit>("powerplans_2_0"), "");
    click(rig.field<QPushButton>("bok"));
    QCOMPARE(rig.prompts.messages, QStringList{"You should fill the power plans table completely!"});
    QCOMPARE(rig.field<QTabWidget>("ConfigP")->currentWidget()->objectName(), QStringLiteral("PowerPlansP"));
    QVERIFY(rig.dialog->isVisible());
    QVERIFY(!QFile::exists(rig.xdg.userFile()));
    QCOMPARE(rig.params.pp_2, QStringLiteral("Balanced"));

    retype(rig.field<QLineEdit>("powerplans_2_0"), "  ");
    click(rig.field<QPushButton>("bok"));
    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(rig.params.pp_2, QStringLiteral("  "));
    QCOMPARE(rig.saved("pp_2"), QStringLiteral("  "));
}

void TestConfigDialog::planManagementChange_data() {
    QTest::addColumn<bool>("hidden"); // pp_disable before
    QTest::addColumn<bool>("yes");    // the answer
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("notice"); // after No
    const QString off = "To disable power plan management you need to close ZOL right now. Is it OK?";
    const QString on = "To enable power plan management you need to close ZOL right now. Is it OK?";
    QTest::newRow("turned off, No") << false << false << off << "PP management is on again...";
    QTest::newRow("turned off, Yes") << false << true << off << "";
    QTest::newRow("turned on, No") << true << false << on << "PP management is off again...";
    QTest::newRow("turned on, Yes") << true << true << on << "";
}

// A change of pp_disable needs the program to close: Yes saves the new value
// and ends the program, No keeps the old one, saved, and the program runs on.
void TestConfigDialog::planManagementChange() {
    QFETCH(bool, hidden);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, notice);
    ConfigRig rig;
    rig.params.pp_disable = hidden;
    rig.open();
    click(rig.field<QCheckBox>("c_pp_disable"));
    rig.prompts.answers = {yes};
    click(rig.field<QPushButton>("bok"));
    QCOMPARE(rig.prompts.questions, QStringList{question});
    QCOMPARE(rig.prompts.messages, notice.isEmpty() ? QStringList{} : QStringList{notice});
    QVERIFY(!rig.dialog->isVisible());
    const bool now = yes ? !hidden : hidden;
    QCOMPARE(rig.params.pp_disable, now);
    QCOMPARE(rig.saved("pp_disable"), now ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(rig.calls.contains("exitprogram"), yes);
    // The program is ending: the hot keys are not taken again.
    QCOMPARE(rig.calls.contains("registerhotkeys"), !yes);
    QCOMPARE(rig.calls.contains("updatepowerlabels"), !yes);
}

// Reset asks, puts the defaults into the controls and into memory at once
// (the task's `enabled` too); Cancel afterwards does not undo it, and nothing
// is written until the next save. The hot key list is not touched.
void TestConfigDialog::resetThenCancelKeepsTheDefaultsInMemory() {
    ConfigRig rig;
    rig.params.ss_timer = 77;
    rig.params.web_user = QStringLiteral("anna");
    rig.params.hk = QStringLiteral("2 65\tNotes\tnotepad\r");
    rig.timerInfo.enabled = true;
    rig.open();
    click(rig.field<QLabel>("breset"));
    QCOMPARE(rig.prompts.questions,
             QStringList{"This will reset all settings except hotkey list to default values. Proceed?"});
    QCOMPARE(rig.params.ss_timer, 77); // answered No
    rig.prompts.answers = {true};
    click(rig.field<QLabel>("breset"));
    QCOMPARE(rig.field<QSpinBox>("e_ss_timer")->value(), 5);
    QCOMPARE(rig.field<QLineEdit>("e_web_user")->text(), QStringLiteral("zol"));
    click(rig.field<QPushButton>("bcancel"));
    QCOMPARE(rig.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(rig.params.ss_timer, 5);
    QCOMPARE(rig.params.web_user, QStringLiteral("zol"));
    QVERIFY(!rig.timerInfo.enabled);
    QCOMPARE(rig.params.hk, QStringLiteral("2 65\tNotes\tnotepad\r"));
    QVERIFY(!QFile::exists(rig.xdg.userFile()));
}

// "Run for this user only": the per-user log-in entry starts the program
// by its quoted path, none for all users, the settings per user.
void TestConfigDialog::startupOptionWritesTheLoginEntry() {
    ConfigRig rig;
    QVERIFY(rig.autostart->writeEntry(platform::AutostartScope::AllUsers, ConfigRig::kExecutable));
    rig.open();
    click(rig.field<QRadioButton>("cstartwithwindows2"));
    click(rig.field<QPushButton>("bok"));
    QCOMPARE(rig.params.misc_startwithwindows, 2);
    QFile entry(rig.xdg.userEntry());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains("\nExec=\"/opt/Quell watt/zol\"\n"));
    QVERIFY(!QFile::exists(rig.xdg.machineEntry()));
    QCOMPARE(rig.saved("misc_startwithwindows"), QStringLiteral("2"));

    // Back to "Do not start automatically": the entry goes.
    rig.open();
    QVERIFY(rig.field<QRadioButton>("cstartwithwindows2")->isChecked());
    click(rig.field<QRadioButton>("cstartwithwindows0"));
    click(rig.field<QPushButton>("bok"));
    QVERIFY(!QFile::exists(rig.xdg.userEntry()));
}

// Settings that cannot be written anywhere: the user is told why, in one
// box, the dialog closes and the settings stay in memory for the next save.
void TestConfigDialog::unwritableSettingsAreNotLost() {
    ConfigRig rig;
    // A file where the settings folder must go.
    const QString folder = QFileInfo(rig.xdg.userFile()).absolutePath();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rig.open();
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(3);
    retype(rig.field<QSpinBox>("e_web_port"), "8181");
    click(rig.field<QPushButton>("bok"));
    QCOMPARE(rig.prompts.messages.size(), 1);
    QVERIFY2(rig.prompts.messages[0].startsWith("The settings were not saved to " + folder),
             qPrintable(rig.prompts.messages[0]));
    QVERIFY(rig.prompts.messages[0].endsWith("They are kept until the program ends and saved then if possible."));
    QCOMPARE(rig.params.web_port, QStringLiteral("8181"));
    QVERIFY(!rig.dialog->isVisible());
}

void TestConfigDialog::leavingTheCountChecksAutosave_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("2 checks it") << "2" << false << true;
    QTest::newRow("1 leaves it unchecked") << "1" << false << false;
    QTest::newRow("1 leaves it checked") << "1" << true << true;
}

void TestConfigDialog::leavingTheCountChecksAutosave() {
    QFETCH(QString, count);
    QFETCH(bool, before);
    QFETCH(bool, after);
    ConfigRig rig;
    rig.params.ss_autosave = before;
    rig.open();
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(2);
    retype(rig.field<QSpinBox>("e_ss_timercount"), count);
    QCOMPARE(rig.field<QCheckBox>("c_ss_autosave")->isChecked(), after);
    // The user may uncheck it again.
    if (after) {
        click(rig.field<QCheckBox>("c_ss_autosave"));
        QVERIFY(!rig.field<QCheckBox>("c_ss_autosave")->isChecked());
    }
}

// The tray command's picker quotes a path with a blank; the folder button
// replaces the folder unless the browser is cancelled; the about link.
void TestConfigDialog::pickers() {
    ConfigRig rig;
    rig.open();
    rig.prompts.picked = QStringLiteral("/opt/My Tools/run.sh");
    click(rig.field<QToolButton>("findexefortray"));
    QCOMPARE(rig.field<QComboBox>("e_misc_traycommandline")->currentText(), QStringLiteral("\"/opt/My Tools/run.sh\""));
    rig.prompts.picked = QStringLiteral("/usr/bin/xterm");
    click(rig.field<QToolButton>("findexefortray"));
    QCOMPARE(rig.field<QComboBox>("e_misc_traycommandline")->currentText(), QStringLiteral("/usr/bin/xterm"));
    rig.prompts.picked.clear();
    click(rig.field<QToolButton>("findexefortray"));
    QCOMPARE(rig.field<QComboBox>("e_misc_traycommandline")->currentText(), QStringLiteral("/usr/bin/xterm"));

    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(2);
    const QString folder = rig.params.ss_folder;
    click(rig.field<QToolButton>("b_ss_folder_open"));
    QCOMPARE(rig.prompts.folderStarts, QStringList{folder});
    QCOMPARE(rig.field<QLineEdit>("e_ss_folder")->text(), folder);
    rig.prompts.folder = QStringLiteral("/srv/pictures");
    click(rig.field<QToolButton>("b_ss_folder_open"));
    QCOMPARE(rig.field<QLineEdit>("e_ss_folder")->text(), QStringLiteral("/srv/pictures"));

    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(0);
    click(rig.field<QLabel>("babout"));
    QVERIFY(rig.calls.contains("about"));
}

// "Update available plans table" lists the system's profiles; a listed plan
// goes into a favourite's row from the pop-up menu, and OK stores it.
void TestConfigDialog::planListAndFavourites() {
    ConfigRig rig;
    rig.profiles.offered = {"power-saver", "balanced", "performance", "quiet"};
    rig.open();
    rig.field<QTabWidget>("ConfigP")->setCurrentIndex(1);
    auto* list = rig.field<QTableWidget>("allpplist");
    // The placeholder row: the menu's items do nothing on it.
    list->setCurrentCell(0, 0);
    rig.dialog->findChild<QAction*>("SetasfavoritePowerPlan11")->trigger();
    QCOMPARE(rig.field<QLineEdit>("powerplans_1_0")->text(), QStringLiteral("Power Saver"));
    click(rig.field<QPushButton>("updateavailplans"));
    QCOMPARE(list->rowCount(), 4);
    QCOMPARE(list->item(2, 0)->text(), QStringLiteral("High Performance"));
    QCOMPARE(list->item(3, 1)->text(), QStringLiteral("quiet"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3, 0)).center());
    QCOMPARE(list->currentRow(), 3);
    rig.dialog->findChild<QAction*>("SetasfavoritePowerPlan21")->trigger();
    QCOMPARE(rig.field<QLineEdit>("powerplans_2_0")->text(), QStringLiteral("quiet"));
    QCOMPARE(rig.field<QLineEdit>("powerplans_2_1")->text(), QStringLiteral("quiet"));
    click(rig.field<QPushButton>("bok"));
    QCOMPARE(rig.params.pp_2g, QStringLiteral("quiet"));

    // Without the service the list is empty.
    rig.profiles.present = false;
    rig.open();
    click(rig.field<QPushButton>("updateavailplans"));
    QCOMPARE(rig.field<QTableWidget>("allpplist")->rowCount(), 0);
}

// The program picker (also the timer dialog's) offers any file and returns
// the one chosen as it is: no ".exe" added to a program without a suffix.
void TestConfigDialog::programPickerAddsNoSuffix() {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("my tool"));
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString suffix = QStringLiteral("unseen");
    QStringList filters;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select an executable"));
        suffix = dialog->defaultSuffix();
        filters = dialog->nameFilters();
        dialog->selectFile(program);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QCOMPARE(findExe(nullptr), program);
    QCOMPARE(suffix, QString());
    QCOMPARE(filters, QStringList{"All files (*)"});
}

void TestConfigDialog::hotkeysAreOffWhileOpen_data() {
    QTest::addColumn<QString>("closer");
    QTest::newRow("OK") << "bok";
    QTest::newRow("Cancel") << "bcancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

// Unregistered when the dialog opens, registered again when it closes by
// whichever way.
void TestConfigDialog::hotkeysAreOffWhileOpen() {
    QFETCH(QString, closer);
    ConfigRig rig;
    rig.open();
    QCOMPARE(rig.calls, QStringList{"unregisterhotkeys"});
    if (closer == QLatin1String("escape"))
        QTest::keyClick(rig.field<QTabWidget>("ConfigP"), Qt::Key_Escape);
    else if (closer == QLatin1String("close"))
        rig.dialog->close();
    else
        click(rig.dialog->findChild<QPushButton*>(closer));
    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(rig.calls.first(), QStringLiteral("unregisterhotkeys"));
    QCOMPARE(rig.calls.last(), QStringLiteral("registerhotkeys"));
    QCOMPARE(rig.calls.count("registerhotkeys"), 1);
    rig.dialog.reset();
    QCOMPARE(rig.calls.count("registerhotkeys"), 1);
}

// Every page, the hot key editor's included, with a screen reader: each
// field is named by the caption beside it, each picture button by its hint.
// The combo boxes hold a command, as a combo box on Linux is otherwise named
// by what it holds.
void TestConfigDialog::controlsAreNamed_data() {
    QTest::addColumn<bool>("plansHidden");
    QTest::newRow("plans shown") << false;
    QTest::newRow("plans hidden") << true;
}

void TestConfigDialog::controlsAreNamed() {
    QFETCH(bool, plansHidden);
    ConfigRig rig;
    rig.params.pp_disable = plansHidden;
    rig.params.misc_traycommandline = QStringLiteral("zol shutdown");
    rig.hotkeys = {makeHotkey(2, 65, "Notes", "mousepad")};
    ConfigDialog& dialog = rig.open();
    rig.field<QComboBox>("ehotkeycommand")->setEditText(QStringLiteral("zol restart"));
    if (!plansHidden)
        click(rig.field<QPushButton>("updateavailplans"));
    VERIFY_CONTROLS_NAMED(&dialog);
}

// The General page's captions and links in the scheme's own colours: a
// fixed link colour (navy) vanishes on a dark theme.
void TestConfigDialog::textStandsOutInEveryScheme_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light scheme") << false;
    QTest::newRow("dark scheme") << true;
}

void TestConfigDialog::textStandsOutInEveryScheme() {
    QFETCH(bool, dark);
    const QPalette desktop = QApplication::palette();
    if (dark)
        QApplication::setPalette(darkPalette());
    QStringList faint;
    {
        ConfigRig rig;
        faint = faintTexts(&rig.open());
    }
    QApplication::setPalette(desktop);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u'\n')));
}

// Tab moves on from a table to the next control, as from any other; the
// arrow keys move within it. (Tab going round a table's cells would keep a
// keyboard user in it.)
void TestConfigDialog::tabLeavesTheTables_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("start"); // where the focus is
    QTest::addColumn<QString>("next");  // where Tab takes it
    QTest::newRow("last favourite") << "PowerPlansP"
                                    << "powerplans_3_1"
                                    << "updateavailplans";
    QTest::newRow("first favourite") << "PowerPlansP"
                                     << "powerplans_1_0"
                                     << "powerplans_1_1";
    QTest::newRow("plan list") << "PowerPlansP"
                               << "allpplist"
                               << "bhelp";
    QTest::newRow("hot key list") << "HotkeyP"
                                  << "hotkeys"
                                  << "egetcodes";
}

void TestConfigDialog::tabLeavesTheTables() {
    QFETCH(QString, page);
    QFETCH(QString, start);
    QFETCH(QString, next);
    ConfigRig rig;
    rig.hotkeys = {makeHotkey(2, 65, "Notes", "mousepad"), makeHotkey(3, 116, "Term", "xterm")};
    rig.open();
    rig.field<QTabWidget>("ConfigP")->setCurrentWidget(rig.dialog->findChild<QWidget*>(page));
    click(rig.field<QPushButton>("updateavailplans"));
    auto* from = rig.field<QWidget>(start.toLatin1().constData());
    from->setFocus(Qt::TabFocusReason);
    if (auto* table = qobject_cast<QTableWidget*>(from))
        table->setCurrentCell(0, 0);
    QTRY_COMPARE(QApplication::focusWidget(), from);
    QTest::keyClick(from, Qt::Key_Tab);
    QWidget* reached = QApplication::focusWidget();
    QVERIFY(reached);
    QCOMPARE(reached->objectName(), next);
}

// The program, folder and CA file pickers: Qt's own file dialog where the
// desktop has none, with each drop-down named by its label.
void TestConfigDialog::fileDialogsAreNamed_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("title");
    QTest::newRow("program") << "program"
                             << "Select an executable";
    QTest::newRow("folder") << "folder"
                            << "Select Folder";
    QTest::newRow("CA file") << "cafile"
                             << "Select a CA file";
}

void TestConfigDialog::fileDialogsAreNamed() {
    QFETCH(QString, picker);
    QFETCH(QString, title);
    QTemporaryDir start;
    QString shownTitle;
    QStringList unnamed{QStringLiteral("no dialog")};
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownTitle = dialog->windowTitle();
        unnamed = unnamedControls(dialog);
        dialog->reject();
    });
    DesktopConfigPrompts prompts;
    const QString picked = picker == u"folder"   ? prompts.browseForFolder(start.path())
                           : picker == u"cafile" ? prompts.chooseCaFile(start.path())
                                                 : findExe(nullptr);
    QCOMPARE(picked, QString());
    QCOMPARE(shownTitle, title);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
}

static RegisterTest<TestConfigDialog> registered;
#include "tst_configdialog.moc"

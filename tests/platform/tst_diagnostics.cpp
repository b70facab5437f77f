// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's diagnostics read QT_LOGGING_RULES without Qt: each rule
// form switches a category's debug lines as Qt's own parser does.

#include "platform/diagnostics.h"
#include "tests/support/testrunner.h"

#include <QLoggingCategory>
#include <QTest>

class TestDiagnostics : public QObject {
    Q_OBJECT
private slots:
    void rulesSwitchCategory_data();
    void rulesSwitchCategory();
    void cleanupTestCase();
};

void TestDiagnostics::rulesSwitchCategory_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("enabled");
    const QString dbus = QStringLiteral("quellwatt.dbus");
    QTest::newRow("no rules") << "" << dbus << false;
    QTest::newRow("the category's debug") << "quellwatt.dbus.debug=true" << dbus << true;
    QTest::newRow("the category, every level") << "quellwatt.dbus=true" << dbus << true;
    QTest::newRow("another category") << "quellwatt.power.debug=true" << dbus << false;
    QTest::newRow("a longer name is another") << "quellwatt.db.debug=true" << dbus << false;
    QTest::newRow("all of ours") << "quellwatt.*.debug=true" << dbus << true;
    QTest::newRow("all of ours, every level") << "quellwatt.*=true" << dbus << true;
    QTest::newRow("everything") << "*.debug=true" << dbus << true;
    QTest::newRow("everything, bare") << "*=true" << dbus << true;
    QTest::newRow("ends with") << "*.dbus.debug=true" << dbus << true;
    QTest::newRow("ends with, not this") << "*.power.debug=true" << dbus << false;
    QTest::newRow("contains") << "*dbu*=true" << dbus << true;
    QTest::newRow("a star inside is malformed") << "quellwatt*dbus.debug=true" << dbus << false;
    QTest::newRow("another level only") << "quellwatt.dbus.warning=true" << dbus << false;
    QTest::newRow("info is not debug") << "quellwatt.*.info=true" << dbus << false;
    QTest::newRow("the last rule decides") << "quellwatt.*.debug=true;quellwatt.dbus.debug=false" << dbus << false;
    QTest::newRow("the last rule decides, again on") << "quellwatt.dbus.debug=false;*.debug=true" << dbus << true;
    QTest::newRow("blanks around") << "  quellwatt.dbus.debug = true ; " << dbus << true;
    QTest::newRow("line breaks between") << "quellwatt.power.debug=true\nquellwatt.dbus.debug=true" << dbus << true;
    QTest::newRow("only true or false") << "quellwatt.dbus.debug=1" << dbus << false;
    QTest::newRow("two equals signs are malformed") << "quellwatt.dbus.debug=true=true" << dbus << false;
    QTest::newRow("no value") << "quellwatt.dbus.debug" << dbus << false;
    QTest::newRow("a malformed rule is passed over")
        << "quellwatt.dbus.debug=yes;quellwatt.dbus.debug=true" << dbus << true;
    QTest::newRow("another section") << "[General];quellwatt.dbus.debug=true" << dbus << false;
    QTest::newRow("the rules section") << "[General];[Rules];quellwatt.dbus.debug=true" << dbus << true;
    QTest::newRow("case matters") << "Quellwatt.DBus.debug=true" << dbus << false;
}

void TestDiagnostics::rulesSwitchCategory() {
    QFETCH(QString, rules);
    QFETCH(QString, category);
    QFETCH(bool, enabled);
    QCOMPARE(platform::debugEnabledByRules(rules.toStdString(), category.toStdString()), enabled);
    // Qt's parser reads the same text the same way (as QT_LOGGING_RULES,
    // whose ';' it takes for line breaks), for a category whose debug lines
    // are off by default as ours are.
    const QByteArray name = category.toLatin1();
    QLoggingCategory qt(name.constData(), QtInfoMsg);
    QString qtRules = rules;
    QLoggingCategory::setFilterRules(qtRules.replace(u';', u'\n'));
    QCOMPARE(qt.isDebugEnabled(), enabled);
}

void TestDiagnostics::cleanupTestCase() {
    QLoggingCategory::setFilterRules(QString());
}

static RegisterTest<TestDiagnostics> registered;

#include "tst_diagnostics.moc"

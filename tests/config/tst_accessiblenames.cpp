// SPDX-License-Identifier: GPL-3.0-or-later
// The check that every control of a window has a name a screen reader can
// say: it reports each control that would be announced with nothing, and
// passes those that are named.

#include "tests/support/accessiblenames.h"
#include "tests/support/testrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestAccessibleNames : public QObject {
    Q_OBJECT
private slots:
    void reportsControlsThatSayNothing() {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Sample window"));
        auto* layout = new QVBoxLayout(&window);
        const auto add = [&](QWidget* control, const char* name) {
            control->setObjectName(QString::fromLatin1(name));
            layout->addWidget(control);
            return control;
        };
        add(new QPushButton(QStringLiteral("Start timer")), "named");
        add(new QPushButton(QStringLiteral(">")), "glyph");
        add(new QPushButton(QStringLiteral("Sample window")), "astitle");
        add(new QLineEdit, "bare");
        auto* portLabel = new QLabel(QStringLiteral("&Port:"));
        layout->addWidget(portLabel);
        portLabel->setBuddy(add(new QLineEdit, "labelled"));
        add(new QComboBox, "barecombo");
        auto* modeLabel = new QLabel(QStringLiteral("Mode:"));
        layout->addWidget(modeLabel);
        auto* mode = static_cast<QComboBox*>(add(new QComboBox, "labelledcombo"));
        mode->addItems({QStringLiteral("Peak"), QStringLiteral("Average")});
        modeLabel->setBuddy(mode);
        auto* group = new QGroupBox(QStringLiteral("Timer"));
        layout->addWidget(group);
        auto* inGroup = new QVBoxLayout(group);
        auto* asGroup = new QCheckBox(QStringLiteral("Timer"));
        asGroup->setObjectName(QStringLiteral("asgroup"));
        inGroup->addWidget(asGroup);
        auto* hidden = add(new QPushButton(QStringLiteral("x")), "hiddenglyph");
        hidden->hide();

        QStringList faults = unnamedControls(&window);
        faults.sort();
        const QStringList expected = {
            QStringLiteral("asgroup (QCheckBox, role 0x2c): its group box's title \"Timer\""),
            QStringLiteral("astitle (QPushButton, role 0x2b): the window's title \"Sample window\""),
            QStringLiteral("bare (QLineEdit, role 0x2a): no name \"\""),
            QStringLiteral("barecombo (QComboBox, role 0x2e): no name \"\""),
            QStringLiteral("glyph (QPushButton, role 0x2b): a glyph for a name \">\""),
            QStringLiteral("hiddenglyph (QPushButton, role 0x2b): a glyph for a name \"x\""),
        };
        QCOMPARE(faults, expected);
        QCOMPARE(spokenName(window.findChild<QLineEdit*>(QStringLiteral("labelled"))), QStringLiteral("Port:"));
        QCOMPARE(spokenName(mode), QStringLiteral("Mode:"));
    }
};

static RegisterTest<TestAccessibleNames> registered;
#include "tst_accessiblenames.moc"

// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"
#include "ui/icons.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// The icons drawn from SVG files and taken from the user's icon theme.
class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void themeIcons();
};

// A menu icon is the user's icon theme's where the theme has it, also when
// the theme is asked only once the icon is drawn, and the program's own
// drawing where it has none.
void TestIcons::themeIcons() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/zoltest/16x16/actions");
    QVERIFY(QDir().mkpath(folder));
    QFile index(dir.path() + QStringLiteral("/zoltest/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=zoltest\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(folder + QStringLiteral("/system-shutdown.png")));
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("zoltest"));

    QFile drawing(dir.path() + QStringLiteral("/fallback.svg"));
    QVERIFY(drawing.open(QIODevice::WriteOnly));
    drawing.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                  "<rect width='16' height='16' fill='#ff0000'/></svg>");
    drawing.close();
    const QIcon fallback = svgIcon(drawing.fileName());
    const QIcon themed = themeIcon(QStringLiteral("system-shutdown"), fallback);
    const QIcon missing = themeIcon(QStringLiteral("no-such-icon"), fallback);
    QVERIFY(!themed.isNull());
    QVERIFY(!missing.isNull());
    const QImage themedPicture = themed.pixmap(QSize(16, 16), 1.0).toImage();
    const QImage missingPicture = missing.pixmap(QSize(16, 16), 1.0).toImage();
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);

    QCOMPARE(themedPicture.pixelColor(8, 8), QColor(Qt::blue));
    QCOMPARE(missingPicture, fallback.pixmap(QSize(16, 16), 1.0).toImage());
    QCOMPARE(missingPicture.pixelColor(8, 8), QColor(Qt::red));
}

static RegisterTest<TestIcons> registered;
#include "tst_icons.moc"

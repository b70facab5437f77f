// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/savescreenshotdialog.h"

#include "tests/support/accessiblenames.h"
#include "tests/support/placement.h"
#include "tests/support/testrunner.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

// The save dialog of the screenshots, offscreen.
class TestSaveScreenshotDialog : public QObject {
    Q_OBJECT
private slots:
    void dialogIsSetUp();
    void chosenFileIsReplacedWithoutAQuestion();
    void cancelGivesNothing();
    void controlsAreNamed();
    void centredOnItsOpener_data();
    void centredOnItsOpener();
    void columnsShowWhatTheyHold();
};

namespace {

QLineEdit* fileNameEdit(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Runs `answer` on the dialog once it is open; a question on top of it
// (an overwrite box) is closed and counted.
void whenOpen(std::function<void(QFileDialog*)> answer, int* questions) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(dialog);
    });
    auto* watch = new QTimer(qApp);
    watch->setInterval(50);
    QObject::connect(watch, &QTimer::timeout, [watch, questions] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            watch->deleteLater();
        } else if (!qobject_cast<QFileDialog*>(modal)) {
            ++*questions;
            modal->close();
        }
    });
    watch->start();
}

} // namespace

void TestSaveScreenshotDialog::dialogIsSetUp() {
    QTemporaryDir dir;
    std::unique_ptr<QFileDialog> dialog(
        makeSaveScreenshotDialog(nullptr, dir.path(), QStringLiteral("ScreenShot-20101209-140305123.jpg"), "jpg"));
    QCOMPARE(dialog->objectName(), QStringLiteral("savescreenshotdialog"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Save screenshot file"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->nameFilters(), (QStringList{"All files (*)", "JPEGs (*.jpg)", "Bitmaps (*.bmp)"}));
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("All files (*)"));
    QCOMPARE(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("jpg"));
    QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    dialog->show();
    QLineEdit* edit = fileNameEdit(dialog.get());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("ScreenShot-20101209-140305123.jpg"));
}

void TestSaveScreenshotDialog::chosenFileIsReplacedWithoutAQuestion() {
    QTemporaryDir dir;
    QFile existing(dir.filePath("mine.png"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    ScreenshotDialogs dialogs(nullptr, nullptr);
    int questions = 0;
    whenOpen(
        [](QFileDialog* dialog) {
            fileNameEdit(dialog)->setText(QStringLiteral("mine.png"));
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, with its checks
        },
        &questions);
    const std::optional<QString> path = dialogs.askSavePath(dir.path(), "ScreenShot.bmp", "bmp");
    QCOMPARE(questions, 0);
    QVERIFY(path);
    QCOMPARE(*path, dir.filePath("mine.png"));
}

void TestSaveScreenshotDialog::cancelGivesNothing() {
    QTemporaryDir dir;
    ScreenshotDialogs dialogs(nullptr, nullptr);
    int questions = 0;
    whenOpen([](QFileDialog* dialog) { dialog->reject(); }, &questions);
    QVERIFY(!dialogs.askSavePath(dir.path(), "ScreenShot.jpg", "jpg"));
}

// The file dialog is Qt's own, as the desktop's file dialogs are: its fields
// are named by their labels, its tool buttons by their hints.
void TestSaveScreenshotDialog::controlsAreNamed() {
    QTemporaryDir dir;
    std::unique_ptr<QFileDialog> dialog(
        makeSaveScreenshotDialog(nullptr, dir.path(), QStringLiteral("shot.jpg"), "jpg"));
    dialog->show();
    VERIFY_CONTROLS_NAMED(dialog.get());
}

// The save dialog is asked for from the tray menu or a hot key: it opens in
// the middle of the screen, not over the main window in its corner; over a
// modal dialog only where one is open.
void TestSaveScreenshotDialog::centredOnItsOpener_data() {
    QTest::addColumn<bool>("dialogOpen");
    QTest::newRow("from the menu, the main window shown in its corner") << false;
    QTest::newRow("while a dialog is open") << true;
}

void TestSaveScreenshotDialog::centredOnItsOpener() {
    QFETCH(bool, dialogOpen);
    QTemporaryDir dir;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window; // the main window at the bottom right
    window.resize(511, 241);
    window.move(area.bottomRight() - QPoint(514, 244));
    window.show();
    QDialog opener;
    opener.resize(700, 500);
    opener.move(area.topLeft() + QPoint(20, 20));
    ScreenshotDialogs dialogs(nullptr, nullptr);
    QRect seen;
    int questions = 0;
    const auto ask = [&] {
        whenOpen(
            [&](QFileDialog* dialog) {
                seen = dialog->geometry();
                dialog->reject();
            },
            &questions);
        dialogs.askSavePath(dir.path(), "ScreenShot.jpg", "jpg");
    };
    if (dialogOpen) {
        QTimer::singleShot(0, &opener, [&] {
            ask();
            opener.accept();
        });
        opener.exec();
    } else {
        ask();
    }
    const QPoint centre = dialogOpen ? opener.geometry().center() : area.center();
    QVERIFY2(notCentredOn(seen, centre).isEmpty(), qPrintable(notCentredOn(seen, centre)));
}

// Sizes, types and dates of the files in the folder show whole: each column
// is as wide as what it holds and all of them fit in the view.
void TestSaveScreenshotDialog::columnsShowWhatTheyHold() {
    QTemporaryDir dir;
    for (const char* name : {"ScreenShot-20270103-215350905.jpg", "ScreenShot-20270103-215420553.bmp", "notes.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300000, 'x'));
    }
    std::unique_ptr<QFileDialog> dialog(
        makeSaveScreenshotDialog(nullptr, dir.path(), QStringLiteral("ScreenShot-20270103-220000000.jpg"), "jpg"));
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
    QHeaderView* header = view->header();
    const auto fits = [&] {
        int total = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            if (header->sectionSize(column) < static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column))
                return false;
            total += header->sectionSize(column);
        }
        return total <= view->viewport()->width();
    };
    QTRY_VERIFY(fits());
    QVERIFY(dialog->frameGeometry().width() <= dialog->screen()->availableGeometry().width());
}

static RegisterTest<TestSaveScreenshotDialog> registered;

#include "tst_savescreenshotdialog.moc"

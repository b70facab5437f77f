#include "screenshot/savescreenshotdialog.h"

#include "tests/support/accessiblenames.h"
#include "tests/support/testrunner.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The save dialog of the screenshots, offscreen.
class TestSaveScreenshotDialog : public QObject {
    Q_OBJECT
private slots:
    void dialogIsSetUp();
    void chosenFileIsReplacedWithoutAQuestion();
    void cancelGivesNothing();
    void controlsAreNamed();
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
    QWidget parent;
    ScreenshotDialogs dialogs(&parent, nullptr, nullptr);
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
    QWidget parent;
    ScreenshotDialogs dialogs(&parent, nullptr, nullptr);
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

static RegisterTest<TestSaveScreenshotDialog> registered;

#include "tst_savescreenshotdialog.moc"

#include "manual/manual.h"

#include "platform/process.h"
#include "power/programfiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>

const char* const kOnlineHelpAddress = "https://quellwatt.example.org/help/";

QUrl helpUrl(const QString& folder, const QString& topic) {
    if (!QFileInfo::exists(folder + QStringLiteral("/index.htm")))
        return {};
    QString page = topic.startsWith(QStringLiteral("::/")) ? topic.mid(3) : topic;
    QString anchor;
    if (const qsizetype hash = page.indexOf(u'#'); hash >= 0) {
        anchor = page.mid(hash + 1);
        page.truncate(hash);
    }
    if (page.isEmpty())
        page = QStringLiteral("index.htm");
    QUrl url = QUrl::fromLocalFile(folder + u'/' + page);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

namespace {

QString noBrowserText(const QUrl& url) {
    return QStringLiteral("No web browser could be started to show the help. The manual is the file ") +
           url.toLocalFile() + u'.';
}

} // namespace

void openHelp(const QString& topic, const std::function<void(const QString& message)>& tell) {
    const QString folder = QString::fromStdString(manualFolder(platform::executableFolder()));
    const QUrl url = folder.isEmpty() ? QUrl() : helpUrl(folder, topic);
    if (url.isEmpty()) {
        tell(QStringLiteral("Help file was not found. Please refer to online help at ") +
             QString::fromLatin1(kOnlineHelpAddress));
        return;
    }
    // The system's opener, as Qt itself would use it, but watched: it ends
    // with an error when no browser is set up, which QDesktopServices would
    // not tell.
    const QString opener = QString::fromStdString(platform::addressOpener());
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            tell(noBrowserText(url));
        return;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, url, tell](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            tell(noBrowserText(url));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url, tell](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        tell(noBrowserText(url));
    });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
}

void openHelp(const QString& topic) {
    openHelp(topic, [](const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), message, QMessageBox::Ok);
        box.exec();
    });
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "manual/manual.h"

#include "platform/files.h"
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
    return QCoreApplication::translate("Manual",
                                       "No web browser could be started to show the help. The manual is the file ") +
           url.toLocalFile() + u'.';
}

// What the browser is given for `url`. xdg-open (in its generic mode, its
// file_url_to_path) hands a file URL to the browser as a plain path and
// drops "#section": a place in a page is reached through a one-line page in
// the user's private runtime folder that sends the browser on to it.
// Without such a folder the page opens at its top.
QUrl addressForBrowser(const QUrl& url) {
    if (!url.hasFragment())
        return url;
    const QString target = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
    const QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                        "<meta http-equiv=\"refresh\" content=\"0; url=%1\">"
                                        "<title>Quellwatt help</title></head>"
                                        "<body><a href=\"%1\">Quellwatt help</a></body></html>\n")
                             .arg(target);
    const std::string redirect = platform::writeRuntimeFile("quellwatt-help.htm", page.toStdString());
    return redirect.empty() ? url : QUrl::fromLocalFile(QString::fromStdString(redirect));
}

} // namespace

void openHelp(const QString& topic, const std::function<void(const QString& message)>& tell) {
    const QString folder = QString::fromStdString(manualFolder(platform::executableFolder()));
    const QUrl url = folder.isEmpty() ? QUrl() : helpUrl(folder, topic);
    if (url.isEmpty()) {
        tell(QCoreApplication::translate("Manual", "Help file was not found. Please refer to online help at ") +
             QString::fromLatin1(kOnlineHelpAddress));
        return;
    }
    // The system's opener, as Qt itself would use it, but watched: it ends
    // with an error when no browser is set up, which QDesktopServices would
    // not tell.
    const QString opener = QString::fromStdString(platform::addressOpener());
    const QUrl address = addressForBrowser(url);
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(address))
            tell(noBrowserText(url));
        return;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, url, tell](int code, QProcess::ExitStatus status) {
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
    process->start(opener, {address.toString(QUrl::FullyEncoded)});
}

void openHelp(const QString& topic) {
    openHelp(topic, [](const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), message, QMessageBox::Ok);
        box.exec();
    });
}

#include "power/help.h"

#include "platform/process.h"
#include "power/programfiles.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

const char* const kOnlineHelpAddress = "https://quellwatt.example.org/help/";

QUrl helpurl(const QString& folder, const QString& topic) {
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

void openhelp(const QString& topic) {
    const QString folder = QString::fromStdString(manualFolder(platform::executablefolder()));
    const QUrl url = folder.isEmpty() ? QUrl() : helpurl(folder, topic);
    if (url.isEmpty()) {
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                        QStringLiteral("Help file was not found. Please refer to online help at ") +
                            QString::fromLatin1(kOnlineHelpAddress),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    QDesktopServices::openUrl(url);
}

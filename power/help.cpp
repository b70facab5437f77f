#include "power/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

const char* const kOnlineHelpAddress = "https://quellwatt.example.org/help/";

void openhelp(const QString& topic) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
    if (!QFileInfo::exists(folder + QStringLiteral("index.htm"))) {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                        QStringLiteral("Help file was not found. Please refer to online help at ") +
                            QString::fromLatin1(kOnlineHelpAddress),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    QString page = topic.startsWith(QStringLiteral("::/")) ? topic.mid(3) : topic;
    QString anchor;
    if (const qsizetype hash = page.indexOf(u'#'); hash >= 0) {
        anchor = page.mid(hash + 1);
        page.truncate(hash);
    }
    if (page.isEmpty())
        page = QStringLiteral("index.htm");
    QUrl url = QUrl::fromLocalFile(folder + page);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    QDesktopServices::openUrl(url);
}

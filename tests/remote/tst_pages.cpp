// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/settings.h"
#include "remote/remotesite.h"
#include "tests/remote/testlist.h"

#include <QTest>

// The two remote pages written out in full, line by line, so that any
// changed character shows; the values go in unescaped where they stand.
class TestRemotePages : public QObject {
    Q_OBJECT

    static QString menuPage(const QString& time, const QString& pp1, const QString& pp2, const QString& pp3) {
        return QString("<html>\r\n"
                       "<head>\r\n"
                       "<title>Quellwatt remote menu</title>\r\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html\">\r\n"
                       "</head>\r\n"
                       "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\r\n"
                       "<h1>Quellwatt menu</h1>\r\n"
                       "<p>Server time: " +
                       time +
                       "</p>\r\n"
                       "<h2>Power menu</h2>\r\n"
                       "<table width=\"500\" border=\"0\">\r\n"
                       "  <tr>\r\n"
                       "    <td width=\"33%\"><a href=\"/command/shutdown\">Shutdown</a><br>\r\n"
                       "      <a href=\"/command/restart\">Restart</a><br>\r\n"
                       "      <a href=\"/command/sleep\">Sleep</a><br>\r\n"
                       "      <a href=\"/command/hibernate\">Hibernate</a><br>\r\n"
                       "      <a href=\"/command/turnscreenoff\"></a></td>\r\n"
                       "    <td width=\"33%\"><a href=\"/command/turnscreenoff\">Turn screen off</a><br>\r\n"
                       "      <a href=\"/command/lockworkstation\">Lock workstation</a><br>\r\n"
                       "      <a href=\"/command/switchuser\">Switch user</a><br>\r\n"
                       "      <a href=\"/command/logoff\">Logoff</a><br>\r\n"
                       "      <a href=\"/command/forceshutdown\"></a></td>\r\n"
                       "    <td width=\"33%\">\r\n"
                       "      <p><a href=\"/command/forceshutdown\">Force shutdown</a><br>\r\n"
                       "        <a href=\"/command/forcerestart\">Force restart</a><br>\r\n"
                       "        <a href=\"/command/forcelogoff\">Force logoff</a><br>\r\n"
                       "        <a href=\"/command/abortshutdown\">Abort shutdown</a></p>\r\n"
                       "      </td>\r\n"
                       "  </tr>\r\n"
                       "</table>\r\n"
                       "<h2>Power plans</h2>\r\n"
                       "<table width=\"500\" border=\"0\">\r\n"
                       "  <tr>\r\n"
                       "    <td width=\"33%\"><a href=\"/command/powerplan1\">" +
                       pp1 +
                       "</a></td>\r\n"
                       "    <td width=\"33%\">\r\n"
                       "      <p><a href=\"/command/powerplan2\">" +
                       pp2 +
                       "</a></p>\r\n"
                       "      </td>\r\n"
                       "    <td width=\"33%\">\r\n"
                       "      <p><a href=\"/command/powerplan3\">" +
                       pp3 +
                       "</a></p>\r\n"
                       "    </td>\r\n"
                       "  </tr>\r\n"
                       "</table>\r\n"
                       "<h2>Misc</h2>\r\n"
                       "<p>  <a href=\"/command/exit\">Exit Quellwatt (disables further remote control)</a></p>\r\n"
                       "<p>&nbsp;</p>\r\n"
                       "<p>&nbsp;</p>\r\n"
                       "</body>\r\n"
                       "</html>");
    }

    static QString commandPage(const QString& time, const QString& message) {
        return QString("<html>\r\n"
                       "<head>\r\n"
                       "<title>Quellwatt command processor</title>\r\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html\">\r\n"
                       "</head>\r\n"
                       "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\r\n"
                       "<h1>Quellwatt command processor</h1>\r\n"
                       "<p>Server time: " +
                       time +
                       "</p>\r\n"
                       "<p>Peocess: <b>" +
                       message +
                       "</b></p>\r\n"
                       "<p><a href=\"/\">Go to main menu</a></p>\r\n"
                       "</body>\r\n"
                       "</html>");
    }

private slots:
    void menuPage() {
        Settings params;
        params.pp_1 = QStringLiteral("Saver <1>");
        params.pp_2 = QStringLiteral("B & B");
        params.pp_3 = QString::fromUtf8("H\xc3\xb6"
                                        "chst");
        const QString time = QStringLiteral("24/12/2026 03:04:05");
        QCOMPARE(remoteMenuPage(time, params), menuPage(time, params.pp_1, params.pp_2, params.pp_3));
    }

    void commandPage() {
        const QString time = QStringLiteral("24/12/2026");
        const QString message = QStringLiteral("Aborting emergency shutown");
        QCOMPARE(remoteCommandPage(time, message), commandPage(time, message));
    }
};

static RegisterTest<TestRemotePages> registerTestRemotePages;

#include "tst_pages.moc"

#include "scheduler/datetimetext.h"

#include "scheduler/daycount.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Splits a Qt date-time format into quoted literals and pattern text so that
// only the pattern is rewritten.
template <typename F> QString rewritepattern(const QString& format, F rewrite)
{
    QString out, pattern;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') {
            if (!quoted) {
                out += rewrite(pattern);
                pattern.clear();
            }
            quoted = !quoted;
            out += c;
        } else if (quoted) {
            out += c;
        } else {
            pattern += c;
        }
    }
    return out + rewrite(pattern);
}

QString shortdateformat()
{
    static const QRegularExpression twodigityear(QStringLiteral("(?<!y)yy(?!y)"));
    return rewritepattern(QLocale::system().dateFormat(QLocale::ShortFormat),
                          [](QString p) { return p.replace(twodigityear, QStringLiteral("yyyy")); });
}

QString longtimeformat()
{
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    QString format = rewritepattern(QLocale::system().timeFormat(QLocale::LongFormat),
                                    [](QString p) { return p.replace(zone, QStringLiteral(" ")); });
    return format.trimmed();
}

} // namespace

QString datetimetext(double daycount)
{
    QLocale locale = QLocale::system();
    QDate date = daycountdate(daycount);
    QTime time = daycounttime(daycount);
    QString text = locale.toString(date, shortdateformat());
    QTime whole(time.hour(), time.minute(), time.second());
    if (whole != QTime(0, 0))
        text += u' ' + locale.toString(whole, longtimeformat());
    return text;
}

std::optional<double> parsedatetimetext(const QString& text)
{
    QLocale locale = QLocale::system();
    QString trimmed = text.trimmed();
    QDateTime both = locale.toDateTime(trimmed, shortdateformat() + u' ' + longtimeformat());
    if (both.date().isValid() && both.time().isValid())
        return todaycount(both.date(), both.time());
    QDate date = locale.toDate(trimmed, shortdateformat());
    if (date.isValid())
        return todaycount(date, QTime(0, 0));
    return std::nullopt;
}

#include "core/datetimetext.h"

#include "core/daycount.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Splits a Qt date-time format into quoted literals and pattern text so that
// only the pattern is rewritten.
template <typename F> QString rewritepattern(const QString& format, F rewrite) {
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

} // namespace

QString shortdateformat(const QLocale& locale) {
    static const QRegularExpression twodigityear(QStringLiteral("(?<!y)yy(?!y)"));
    return rewritepattern(locale.dateFormat(QLocale::ShortFormat),
                          [](QString p) { return p.replace(twodigityear, QStringLiteral("yyyy")); });
}

QString longtimeformat(const QLocale& locale) {
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    QString format = rewritepattern(locale.timeFormat(QLocale::LongFormat),
                                    [](QString p) { return p.replace(zone, QStringLiteral(" ")); });
    return format.trimmed();
}

QString datetimetext(double daycount) {
    return datetimetext(daycount, QLocale::system());
}

QString datetimetext(double daycount, const QLocale& locale) {
    QDate date = daycountdate(daycount);
    QTime time = daycounttime(daycount);
    QString text = locale.toString(date, shortdateformat(locale));
    QTime whole(time.hour(), time.minute(), time.second());
    if (whole != QTime(0, 0))
        text += u' ' + locale.toString(whole, longtimeformat(locale));
    return text;
}

std::optional<double> parsedatetimetext(const QString& text) {
    return parsedatetimetext(text, QLocale::system());
}

std::optional<double> parsedatetimetext(const QString& text, const QLocale& locale) {
    QString trimmed = text.trimmed();
    QDateTime both = locale.toDateTime(trimmed, shortdateformat(locale) + u' ' + longtimeformat(locale));
    if (both.date().isValid() && both.time().isValid())
        return todaycount(both.date(), both.time());
    QDate date = locale.toDate(trimmed, shortdateformat(locale));
    if (date.isValid())
        return todaycount(date, QTime(0, 0));
    return std::nullopt;
}

#include "core/datetimetext.h"

#include "core/daycount.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Splits a Qt date-time format into quoted literals and pattern text so that
// only the pattern is rewritten.
template <typename F> QString rewritePattern(const QString& format, F rewrite) {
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

QString shortDateFormat(const QLocale& locale) {
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    return rewritePattern(locale.dateFormat(QLocale::ShortFormat),
                          [](QString p) { return p.replace(twoDigitYear, QStringLiteral("yyyy")); });
}

QString longTimeFormat(const QLocale& locale) {
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    QString format = rewritePattern(locale.timeFormat(QLocale::LongFormat),
                                    [](QString p) { return p.replace(zone, QStringLiteral(" ")); });
    return format.trimmed();
}

QString dateTimeText(double dayCount) {
    return dateTimeText(dayCount, QLocale::system());
}

QString dateTimeText(double dayCount, const QLocale& locale) {
    QDate date = dayCountDate(dayCount);
    QTime time = dayCountTime(dayCount);
    QString text = locale.toString(date, shortDateFormat(locale));
    QTime whole(time.hour(), time.minute(), time.second());
    if (whole != QTime(0, 0))
        text += u' ' + locale.toString(whole, longTimeFormat(locale));
    return text;
}

std::optional<double> parseDateTimeText(const QString& text) {
    return parseDateTimeText(text, QLocale::system());
}

std::optional<double> parseDateTimeText(const QString& text, const QLocale& locale) {
    QString trimmed = text.trimmed();
    QDateTime both = locale.toDateTime(trimmed, shortDateFormat(locale) + u' ' + longTimeFormat(locale));
    if (both.date().isValid() && both.time().isValid())
        return toDayCount(both.date(), both.time());
    QDate date = locale.toDate(trimmed, shortDateFormat(locale));
    if (date.isValid())
        return toDayCount(date, QTime(0, 0));
    return std::nullopt;
}

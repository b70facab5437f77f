// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/datetimetext.h"

#include "core/daycount.h"

#include <QLocale>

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

// The number of `letter`s in a row from `at`.
qsizetype letterRun(const QString& text, qsizetype at, QChar letter) {
    qsizetype end = at;
    while (end < text.size() && text.at(end) == letter)
        ++end;
    return end - at;
}

} // namespace

QString shortDateFormat(const QLocale& locale) {
    return rewritePattern(locale.dateFormat(QLocale::ShortFormat), [](const QString& p) {
        // A year of exactly two letters becomes one of four.
        QString out;
        for (qsizetype i = 0; i < p.size();) {
            const qsizetype run = letterRun(p, i, u'y');
            out += run == 2 ? QStringLiteral("yyyy") : p.mid(i, qMax<qsizetype>(run, 1));
            i += qMax<qsizetype>(run, 1);
        }
        return out;
    });
}

QString longTimeFormat(const QLocale& locale) {
    QString format = rewritePattern(locale.timeFormat(QLocale::LongFormat), [](const QString& p) {
        // The time zone, with the blanks around it, becomes one blank.
        QString out;
        for (qsizetype i = 0; i < p.size();) {
            qsizetype end = i;
            while (end < p.size() && p.at(end).isSpace())
                ++end;
            const qsizetype zone = letterRun(p, end, u't');
            if (zone == 0) {
                out += p.at(i++);
                continue;
            }
            end += zone;
            while (end < p.size() && p.at(end).isSpace())
                ++end;
            out += u' ';
            i = end;
        }
        return out;
    });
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

namespace {

std::optional<double> localeForm(const QString& text, const QLocale& locale) {
    QDateTime both = locale.toDateTime(text, shortDateFormat(locale) + u' ' + longTimeFormat(locale));
    if (both.date().isValid() && both.time().isValid())
        return toDayCount(both.date(), both.time());
    QDate date = locale.toDate(text, shortDateFormat(locale));
    if (date.isValid())
        return toDayCount(date, QTime(0, 0));
    return std::nullopt;
}

// The wall-clock date and time are taken as they stand (a moment in the hour
// skipped by daylight saving stays that moment); only a text with a zone
// offset goes through the local zone.
std::optional<double> isoForm(const QString& text) {
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return toDayCount(date, QTime(0, 0));
    if (text[10] != u'T' && text[10] != u' ')
        return std::nullopt;
    const QTime time = QTime::fromString(text.sliced(11), Qt::ISODate);
    if (time.isValid())
        return toDayCount(date, time);
    QString withT = text;
    withT[10] = u'T';
    const QDateTime zoned = QDateTime::fromString(withT, Qt::ISODate);
    if (!zoned.isValid() || zoned.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return toDayCount(zoned.toLocalTime());
}

} // namespace

std::optional<double> parseDateTimeText(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (auto moment = localeForm(trimmed, locale))
        return moment;
    if (auto moment = isoForm(trimmed))
        return moment;
    return localeForm(trimmed, QLocale::c());
}

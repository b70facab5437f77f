#include "screenshot/datetimemask.h"

#include "core/datetimetext.h"

namespace {

constexpr int kMaxLength = 256;

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// The first separator of a Qt date or time format ("dd.MM.yy" gives '.').
QChar separatorOf(const QString& format, QChar fallback) {
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && !c.isLetterOrNumber() && !c.isSpace())
            return c;
    }
    return fallback;
}

QString number(int value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 10, QChar(u'0'));
}

class MaskWriter {
public:
    MaskWriter(const QString& mask, const QDateTime& moment, const QLocale& locale)
        : m_mask(mask), m_date(moment.date()), m_time(moment.time()), m_locale(locale) {}

    QString write() {
        QChar lastLetter = u' ';
        while (m_pos < m_mask.size()) {
            const QChar starter = m_mask[m_pos++];
            QChar token = starter.toUpper();
            if (token >= u'A' && token <= u'Z') {
                if (token == u'M' && lastLetter == u'H')
                    token = u'N';
                lastLetter = token;
            }
            writeToken(starter, token);
        }
        if (m_out.size() > kMaxLength) {
            m_out.truncate(kMaxLength);
            if (m_out.back().isHighSurrogate())
                m_out.chop(1);
        }
        return m_out;
    }

private:
    void writeToken(QChar starter, QChar token) {
        switch (token.unicode()) {
        case u'Y': {
            const int count = repeat(starter);
            m_out += count <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
            break;
        }
        case u'E': {
            const int count = repeat(starter);
            const QString year = count <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
            m_out += count == 1 && year.startsWith(u'0') ? year.mid(1) : year;
            break;
        }
        case u'G':
            // Era names belong to calendars with eras; the Gregorian
            // calendar of the locale data has none.
            repeat(starter);
            break;
        case u'M': {
            const int count = repeat(starter);
            if (count <= 2)
                m_out += number(m_date.month(), count);
            else
                m_out += m_locale.standaloneMonthName(m_date.month(),
                                                      count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        }
        case u'D': {
            const int count = repeat(starter);
            if (count <= 2)
                m_out += number(m_date.day(), count);
            else if (count <= 4)
                m_out += dayName(count == 3);
            else if (count == 5)
                m_out += m_locale.toString(m_date, shortDateFormat(m_locale));
            else
                m_out += m_locale.toString(m_date, m_locale.dateFormat(QLocale::LongFormat));
            break;
        }
        case u'H': {
            const int count = std::min(repeat(starter), 2);
            if (amPmBeforeNextHour())
                m_twelveHour = true;
            int hour = m_time.hour();
            if (m_twelveHour)
                hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
            m_out += number(hour, count);
            break;
        }
        case u'N':
            m_out += number(m_time.minute(), std::min(repeat(starter), 2));
            break;
        case u'S':
            m_out += number(m_time.second(), std::min(repeat(starter), 2));
            break;
        case u'Z':
            m_out += number(m_time.msec(), std::min(repeat(starter), 3));
            break;
        case u'T':
            m_out += repeat(starter) == 1 ? m_locale.toString(m_time, m_locale.timeFormat(QLocale::ShortFormat))
                                          : m_locale.toString(m_time, longTimeFormat(m_locale));
            break;
        case u'C':
            repeat(starter);
            m_out += m_locale.toString(m_date, shortDateFormat(m_locale));
            if (m_time.hour() || m_time.minute() || m_time.second())
                m_out += u' ' + m_locale.toString(m_time, longTimeFormat(m_locale));
            break;
        case u'A':
            writeA(starter);
            break;
        case u'/':
            m_out += separatorOf(m_locale.dateFormat(QLocale::ShortFormat), u'/');
            break;
        case u':':
            m_out += separatorOf(m_locale.timeFormat(QLocale::ShortFormat), u':');
            break;
        case u'"':
        case u'\'': {
            const qsizetype end = m_mask.indexOf(starter, m_pos);
            const qsizetype stop = end < 0 ? m_mask.size() : end;
            m_out += m_mask.mid(m_pos, stop - m_pos);
            m_pos = end < 0 ? stop : stop + 1;
            break;
        }
        default:
            m_out += starter;
        }
    }

    // am/pm, a/p, ampm, aaaa, aaa; any other "a" is itself. m_pos is just
    // after the "a".
    void writeA(QChar starter) {
        const qsizetype at = m_pos - 1;
        const bool pm = m_time.hour() >= 12;
        if (startsAt(at, u"am/pm")) {
            m_out += m_mask.mid(at + (pm ? 3 : 0), 2);
            m_pos = at + 5;
            m_twelveHour = true;
        } else if (startsAt(at, u"a/p")) {
            m_out += m_mask.mid(at + (pm ? 2 : 0), 1);
            m_pos = at + 3;
            m_twelveHour = true;
        } else if (startsAt(at, u"ampm")) {
            m_out += pm ? m_locale.pmText() : m_locale.amText();
            m_pos = at + 4;
            m_twelveHour = true;
        } else if (startsAt(at, u"aaaa")) {
            m_out += dayName(false);
            m_pos = at + 4;
        } else if (startsAt(at, u"aaa")) {
            m_out += dayName(true);
            m_pos = at + 3;
        } else {
            m_out += starter;
        }
    }

    // The hour is on the 12-hour clock when, after it and outside quotes,
    // the first "a" starts an am/pm specifier before any further "h".
    bool amPmBeforeNextHour() const {
        bool quoted = false;
        for (qsizetype i = m_pos; i < m_mask.size(); ++i) {
            const QChar c = m_mask[i].toLower();
            if (isQuote(c))
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == u'h')
                return false;
            else if (c == u'a')
                return startsAt(i, u"am/pm") || startsAt(i, u"a/p") || startsAt(i, u"ampm");
        }
        return false;
    }

    // How often `starter` stands here in a row (it was just read); moves past them.
    int repeat(QChar starter) {
        int count = 1;
        while (m_pos < m_mask.size() && m_mask[m_pos].toUpper() == starter.toUpper()) {
            ++m_pos;
            ++count;
        }
        return count;
    }

    bool startsAt(qsizetype at, QStringView text) const {
        return QStringView(m_mask).mid(at).startsWith(text, Qt::CaseInsensitive);
    }

    QString dayName(bool abbreviated) const {
        return m_locale.standaloneDayName(m_date.dayOfWeek(),
                                          abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
    }

    const QString& m_mask;
    const QDate m_date;
    const QTime m_time;
    const QLocale& m_locale;
    qsizetype m_pos = 0;
    bool m_twelveHour = false;
    QString m_out;
};

} // namespace

QString formatDateTimeMask(const QString& mask, const QDateTime& moment, const QLocale& locale) {
    return MaskWriter(mask, moment, locale).write();
}

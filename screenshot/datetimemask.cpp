// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/datetimemask.h"

#include "core/datetimetext.h"

#include <QList>

namespace {

constexpr int kMaxLength = 256;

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

// One piece of the mask as it is read from left to right.
struct Token {
    enum Kind {
        Text,          // written as it stands: quoted text, any other character
        DateSeparator, // "/"
        TimeSeparator, // ":"
        // The letter specifiers.
        DateTime,    // c
        Day,         // d .. dddddd
        DayName,     // aaa, aaaa
        Month,       // m .. mmmm
        Minute,      // n, nn; also m, mm right after an hour
        Year,        // y ..
        Hour,        // h, hh
        Second,      // s, ss
        Millisecond, // z ..
        Time,        // t, tt
        AmPm,        // am/pm, in the mask's letter case
        AP,          // a/p, in the mask's letter case
        LocaleAmPm,  // ampm
        EraYear,     // e ..
        EraName,     // g ..
    };
    Kind kind;
    int count = 1;           // how often the letter stands in a row
    QString text;            // Text: itself; AmPm, AP: the specifier as written
    bool twelveHour = false; // Hour: an am/pm specifier follows later in the mask
};

bool isAmPm(Token::Kind kind) {
    return kind == Token::AmPm || kind == Token::AP || kind == Token::LocaleAmPm;
}

// The mask read into tokens; the rules that look at other tokens (minutes
// after an hour, 12-hour clock before an am/pm) are applied here, so that
// only specifiers count for them: quoted text and other characters between
// are passed over.
class MaskReader {
public:
    explicit MaskReader(const QString& mask) : m_mask(mask) {}

    QList<Token> read() {
        while (m_pos < m_mask.size())
            readToken();
        bool amPmLater = false;
        for (auto token = m_tokens.rbegin(); token != m_tokens.rend(); ++token) {
            if (isAmPm(token->kind))
                amPmLater = true;
            else if (token->kind == Token::Hour)
                token->twelveHour = amPmLater;
        }
        return m_tokens;
    }

private:
    void readToken() {
        const QChar starter = m_mask[m_pos++];
        switch (starter.toLower().unicode()) {
        case u'"':
        case u'\'': {
            const qsizetype end = m_mask.indexOf(starter, m_pos);
            const qsizetype stop = end < 0 ? m_mask.size() : end;
            addText(m_mask.mid(m_pos, stop - m_pos));
            m_pos = end < 0 ? stop : stop + 1;
            return;
        }
        case u'/':
            m_tokens.append(Token{Token::DateSeparator, 1, {}});
            return;
        case u':':
            m_tokens.append(Token{Token::TimeSeparator, 1, {}});
            return;
        case u'a':
            readA(starter);
            return;
        case u'c':
            addSpecifier(Token::DateTime, repeat(starter));
            return;
        case u'd':
            addSpecifier(Token::Day, repeat(starter));
            return;
        case u'm':
            addSpecifier(m_lastSpecifier == Token::Hour ? Token::Minute : Token::Month, repeat(starter));
            return;
        case u'n':
            addSpecifier(Token::Minute, repeat(starter));
            return;
        case u'y':
            addSpecifier(Token::Year, repeat(starter));
            return;
        case u'h':
            addSpecifier(Token::Hour, repeat(starter));
            return;
        case u's':
            addSpecifier(Token::Second, repeat(starter));
            return;
        case u'z':
            addSpecifier(Token::Millisecond, repeat(starter));
            return;
        case u't':
            addSpecifier(Token::Time, repeat(starter));
            return;
        case u'e':
            addSpecifier(Token::EraYear, repeat(starter));
            return;
        case u'g':
            addSpecifier(Token::EraName, repeat(starter));
            return;
        default:
            addText(starter);
        }
    }

    // am/pm, a/p, ampm, aaaa, aaa; any other "a" is itself. m_pos is just
    // after the "a".
    void readA(QChar starter) {
        const qsizetype at = m_pos - 1;
        if (startsAt(at, u"am/pm")) {
            addSpecifier(Token::AmPm, 1, m_mask.mid(at, 5));
            m_pos = at + 5;
        } else if (startsAt(at, u"a/p")) {
            addSpecifier(Token::AP, 1, m_mask.mid(at, 3));
            m_pos = at + 3;
        } else if (startsAt(at, u"ampm")) {
            addSpecifier(Token::LocaleAmPm, 1);
            m_pos = at + 4;
        } else if (startsAt(at, u"aaaa")) {
            addSpecifier(Token::DayName, 4);
            m_pos = at + 4;
        } else if (startsAt(at, u"aaa")) {
            addSpecifier(Token::DayName, 3);
            m_pos = at + 3;
        } else {
            addText(starter);
        }
    }

    void addSpecifier(Token::Kind kind, int count, const QString& text = {}) {
        m_tokens.append(Token{kind, count, text});
        m_lastSpecifier = kind;
    }

    void addText(const QString& text) { m_tokens.append(Token{Token::Text, 1, text}); }

    // How often `starter` stands here in a row (it was just read); moves past them.
    int repeat(QChar starter) {
        int count = 1;
        while (m_pos < m_mask.size() && m_mask[m_pos].toLower() == starter.toLower()) {
            ++m_pos;
            ++count;
        }
        return count;
    }

    bool startsAt(qsizetype at, QStringView text) const {
        return QStringView(m_mask).mid(at).startsWith(text, Qt::CaseInsensitive);
    }

    const QString& m_mask;
    qsizetype m_pos = 0;
    QList<Token> m_tokens;
    Token::Kind m_lastSpecifier = Token::Text; // none yet
};

class MaskWriter {
public:
    MaskWriter(const QDateTime& moment, const QLocale& locale)
        : m_date(moment.date()), m_time(moment.time()), m_locale(locale) {}

    QString write(const QList<Token>& tokens) {
        QString out;
        for (const Token& token : tokens) {
            out += text(token);
            if (out.size() >= kMaxLength)
                break;
        }
        if (out.size() > kMaxLength) {
            out.truncate(kMaxLength);
            if (out.back().isHighSurrogate())
                out.chop(1);
        }
        return out;
    }

private:
    QString text(const Token& token) const {
        const int count = token.count;
        const bool pm = m_time.hour() >= 12;
        switch (token.kind) {
        case Token::Text:
            return token.text;
        case Token::DateSeparator:
            return separatorOf(m_locale.dateFormat(QLocale::ShortFormat), u'/');
        case Token::TimeSeparator:
            return separatorOf(m_locale.timeFormat(QLocale::ShortFormat), u':');
        case Token::DateTime: {
            QString text = m_locale.toString(m_date, shortDateFormat(m_locale));
            if (m_time.hour() || m_time.minute() || m_time.second())
                text += u' ' + m_locale.toString(m_time, longTimeFormat(m_locale));
            return text;
        }
        case Token::Day:
            if (count <= 2)
                return number(m_date.day(), count);
            if (count <= 4)
                return dayName(count == 3);
            if (count == 5)
                return m_locale.toString(m_date, shortDateFormat(m_locale));
            return m_locale.toString(m_date, m_locale.dateFormat(QLocale::LongFormat));
        case Token::DayName:
            return dayName(count == 3);
        case Token::Month:
            if (count <= 2)
                return number(m_date.month(), count);
            return m_locale.standaloneMonthName(m_date.month(),
                                                count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        case Token::Minute:
            return number(m_time.minute(), std::min(count, 2));
        case Token::Year:
            return count <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
        case Token::Hour: {
            int hour = m_time.hour();
            if (token.twelveHour)
                hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
            return number(hour, std::min(count, 2));
        }
        case Token::Second:
            return number(m_time.second(), std::min(count, 2));
        case Token::Millisecond:
            return number(m_time.msec(), std::min(count, 3));
        case Token::Time:
            return count == 1 ? m_locale.toString(m_time, m_locale.timeFormat(QLocale::ShortFormat))
                              : m_locale.toString(m_time, longTimeFormat(m_locale));
        case Token::AmPm:
            return token.text.mid(pm ? 3 : 0, 2);
        case Token::AP:
            return token.text.mid(pm ? 2 : 0, 1);
        case Token::LocaleAmPm:
            return pm ? m_locale.pmText() : m_locale.amText();
        case Token::EraYear: {
            const QString year = count <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
            return count == 1 && year.startsWith(u'0') ? year.mid(1) : year;
        }
        case Token::EraName:
            // Era names belong to calendars with eras; the Gregorian
            // calendar of the locale data has none.
            return {};
        }
        return {};
    }

    QString dayName(bool abbreviated) const {
        return m_locale.standaloneDayName(m_date.dayOfWeek(), abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
    }

    const QDate m_date;
    const QTime m_time;
    const QLocale& m_locale;
};

} // namespace

QString formatDateTimeMask(const QString& mask, const QDateTime& moment, const QLocale& locale) {
    return MaskWriter(moment, locale).write(MaskReader(mask).read());
}

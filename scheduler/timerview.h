#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

// The controls of the timer dialog as its behaviour reads and writes them.
// Writing a countdown field or the warning seconds with a new value fires
// timer_minutesChange, as a user's change does; writing a picker does not
// fire timer_dateChange (only the user's edits do).
class TimerView {
public:
    virtual ~TimerView() = default;

    virtual void setactionitems(const QStringList& items) = 0;
    virtual QString actiontext() const = 0;
    virtual void setactiontext(const QString& text) = 0;

    virtual int warning() const = 0;
    virtual void setwarning(int seconds) = 0;
    virtual int days() const = 0;
    virtual int hours() const = 0;
    virtual int minutes() const = 0;
    virtual int seconds() const = 0;
    virtual void setcountdown(int days, int hours, int minutes, int seconds) = 0;

    virtual QDate pickerdate() const = 0;
    virtual QTime pickertime() const = 0;
    virtual void setpickers(const QDate& date, const QTime& time) = 0;

    virtual bool waitidle() const = 0;
    virtual void setwaitidle(bool checked) = 0;
    virtual bool execdelayed() const = 0;
    virtual void setexecdelayed(bool checked) = 0;

    // `timerconfig`, `bstart` and `bstop`.
    virtual void setpending(bool pending) = 0;
    virtual void setstatus(const QString& text) = 0;
    virtual void bringtofront() = 0;
    virtual void closeform() = 0;
};

// What the timer dialog asks of the user and the desktop.
class TimerPrompts {
public:
    virtual ~TimerPrompts() = default;
    // A plain message box captioned with the application title.
    virtual void message(const QString& text) = 0;
    // The open-file dialog for a program; the chosen full path, or empty.
    virtual QString findexe() = 0;
    virtual void openhelp(const QString& topic) = 0;
};

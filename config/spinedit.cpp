// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/spinedit.h"

#include <algorithm>

SpinEdit::SpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int SpinEdit::committedValue() {
    interpretText();
    return value();
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
    if (input.isEmpty())
        return QValidator::Intermediate;
    if (!std::all_of(input.begin(), input.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) || input.size() > 18)
        return QValidator::Invalid;
    const qint64 value = input.toLongLong();
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const {
    bool ok = false;
    const qint64 value = input.toLongLong(&ok);
    input = QString::number(ok ? std::clamp<qint64>(value, minimum(), maximum()) : minimum());
}

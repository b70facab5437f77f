// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSpinBox>

// A numeric field with a minimum and a maximum. Any whole number may be
// typed; when the field is left, a number out of range is clamped into it
// and text that is not a whole number (the empty text) reads as the minimum.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, QWidget* parent = nullptr);

    // The typed text taken as the value now (the field may still have the
    // focus, as when Enter presses the default button).
    int committedValue();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the meter's behaviour drives in its window. The windowless idle
// waiter uses HiddenMeterView, which is never visible.
class CpuMeterView {
public:
    // The value labels lcurrent, lavgpeak, lpeak, lperiod and lthreshold.
    enum Label { Current, Average, Peak, Period, Threshold };

    virtual ~CpuMeterView() = default;
    virtual void setLabel(Label label, const QString& text) = 0;
    // brunnow and bcancel, with their hints when shown.
    virtual void showTaskButtons(const QString& runHint, const QString& cancelHint) = 0;
    virtual void hideTaskButtons() = 0;
    // What a waiting task waits for, as the window's hint; empty for none.
    virtual void setWaitHint(const QString& hint) { (void)hint; }
    virtual bool isMeterVisible() const = 0;
    virtual void showMeter() = 0;
    virtual void hideMeter() = 0;
    virtual int height() const = 0;
    virtual void setMeterHeight(int height) = 0;
};

class HiddenMeterView : public CpuMeterView {
public:
    void setLabel(Label, const QString&) override {}
    void showTaskButtons(const QString&, const QString&) override {}
    void hideTaskButtons() override {}
    bool isMeterVisible() const override { return false; }
    void showMeter() override {}
    void hideMeter() override {}
    int height() const override { return m_height; }
    void setMeterHeight(int height) override { m_height = height; }

private:
    int m_height = 124;
};

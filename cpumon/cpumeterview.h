#pragma once

#include <QString>

// What the meter's behaviour drives in its window. The windowless idle
// waiter uses HiddenMeterView, which is never visible.
class CpuMeterView {
public:
    // The value labels lcurrent, lavgpeak, lpeak, lperiod and lthreshold.
    enum Label { current, average, peak, period, threshold };

    virtual ~CpuMeterView() = default;
    virtual void setlabel(Label label, const QString& text) = 0;
    // brunnow and bcancel, with their hints when shown.
    virtual void showtaskbuttons(const QString& runhint, const QString& cancelhint) = 0;
    virtual void hidetaskbuttons() = 0;
    virtual bool isvisible() const = 0;
    virtual void showmeter() = 0;
    virtual void hidemeter() = 0;
    virtual int height() const = 0;
    virtual void setheight(int height) = 0;
};

class HiddenMeterView : public CpuMeterView {
public:
    void setlabel(Label, const QString&) override {}
    void showtaskbuttons(const QString&, const QString&) override {}
    void hidetaskbuttons() override {}
    bool isvisible() const override { return false; }
    void showmeter() override {}
    void hidemeter() override {}
    int height() const override { return m_height; }
    void setheight(int height) override { m_height = height; }

private:
    int m_height = 124;
};

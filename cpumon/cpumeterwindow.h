// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/qtintervaltimer.h"
#include "cpumon/cpumeter.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QPushButton;

// Where a window dragged to `topLeft` settles: an edge that comes within a
// few pixels of the work area's edge sticks to it.
QPoint snapToEdges(QPoint topLeft, QSize size, const QRect& area);

// The CPU meter window: a small black, translucent, always-on-top panel at
// the bottom left of the work area, dragged with the mouse; a double click
// folds it to its top half and back (Tcpuform). The behaviour lives in
// CpuMeter.
class CpuMeterWindow : public QWidget, public CpuMeterView {
    Q_OBJECT
public:
    explicit CpuMeterWindow(const CpuMeter::Services& services, QWidget* parent = nullptr);
    ~CpuMeterWindow() override;

    CpuMeter& meter() { return m_meter; }

    // CpuMeterView
    void setLabel(Label label, const QString& text) override;
    void showTaskButtons(const QString& runHint, const QString& cancelHint) override;
    void hideTaskButtons() override;
    void setWaitHint(const QString& hint) override;
    bool isMeterVisible() const override { return isVisible(); }
    void showMeter() override;
    void hideMeter() override { hide(); }
    int height() const override { return QWidget::height(); }
    void setMeterHeight(int height) override;

    QLabel* titleLabel;        // "ZOL CPU METER" (Label6)
    QLabel* currentCaption;    // "Current:" (Label5)
    QLabel* currentLabel;      // lcurrent
    QLabel* averageCaption;    // "Avg:" (Label2)
    QLabel* averageLabel;      // lavgpeak
    QLabel* peakCaption;       // "Peak:" (Label1)
    QLabel* peakLabel;         // lpeak
    QLabel* periodCaption;     // "Tst per:" (Label3)
    QLabel* periodLabel;       // lperiod
    QLabel* thresholdCaption;  // "Thrshld:" (Label4)
    QLabel* thresholdLabel;    // lthreshold
    QPushButton* closeButton;  // "close" (bclose)
    QPushButton* runNowButton; // ">" (brunnow)
    QPushButton* cancelButton; // "x" (bcancel)

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void windowCreated(); // the window built (FormCreate)
    QRect workArea() const;
    QLabel* addLabel(const char* name, const QString& text, int x, int y, int width, const QString& hint = {});

    QtIntervalTimer m_smallPeriod;
    QtIntervalTimer m_largePeriod;
    CpuMeter m_meter;
    bool m_dragging = false;
    QPoint m_dragGrip;
};

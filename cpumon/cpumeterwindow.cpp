// SPDX-License-Identifier: GPL-3.0-or-later

#include "cpumon/cpumeterwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cstdlib>

namespace {
constexpr int kWindowWidth = 102;
constexpr int kWindowHeight = 124;
constexpr int kValueX = 58;
constexpr int kSnapDistance = 10;
} // namespace

CpuMeterWindow::CpuMeterWindow(const CpuMeter::Services& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_smallPeriod([this] { m_meter.sampleTick(); }), m_largePeriod([this] { m_meter.testPeriodTick(); }),
      m_meter(services, m_smallPeriod, m_largePeriod, *this) {
    setObjectName(QStringLiteral("cpuform"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Shown without being activated, and seldom clicked: its hints show on
    // hover all the same (Qt shows them only in the active window otherwise).
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("ZOL CPU METER"));
    setFixedSize(kWindowWidth, kWindowHeight);
    setWindowOpacity(200.0 / 255.0);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Courier New"), 8);
    f.setStyleHint(QFont::TypeWriter);
    setFont(f);

    titleLabel = addLabel("Label6", tr("ZOL CPU METER"), 0, 0, kWindowWidth);
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont tf = titleLabel->font();
    tf.setBold(true);
    tf.setUnderline(true);
    titleLabel->setFont(tf);
    QPalette yp = titleLabel->palette();
    yp.setColor(QPalette::WindowText, Qt::yellow);
    titleLabel->setPalette(yp);

    // Each row: a caption on the left, its value on the right, one hint for both.
    struct Row {
        QLabel*& caption;
        const char* captionName;
        const char* captionText;
        QLabel*& value;
        const char* valueName;
        const char* valueText;
        const char* hint;
    };
    const Row rows[] = {
        {currentCaption, "Label5",
         //: a caption of about nine characters in a narrow window
         QT_TR_NOOP("Current:"), currentLabel, "lcurrent", "x%",
         QT_TR_NOOP("Current average CPU load for all processors (cores)")},
        {averageCaption, "Label2",
         //: a caption of about nine characters in a narrow window
         QT_TR_NOOP("Avg:"), averageLabel, "lavgpeak", "x%", QT_TR_NOOP("Average CPU load during the test period")},
        {peakCaption, "Label1",
         //: a caption of about nine characters in a narrow window
         QT_TR_NOOP("Peak:"), peakLabel, "lpeak", "x%", QT_TR_NOOP("The highest CPU load during the test period")},
        {periodCaption, "Label3",
         //: a caption of about nine characters in a narrow window
         QT_TR_NOOP("Tst per:"), periodLabel, "lperiod", "x s", QT_TR_NOOP("Test period in seconds")},
        {thresholdCaption, "Label4",
         //: a caption of about nine characters in a narrow window
         QT_TR_NOOP("Thrshld:"), thresholdLabel, "lthreshold", "x%",
         QT_TR_NOOP("Idle threshold (lower cpu load means the system is idle; P=peak, A=average)")},
    };
    int y = 15;
    for (const Row& row : rows) {
        const QString hint = tr(row.hint);
        row.caption = addLabel(row.captionName, tr(row.captionText), 3, y, kValueX - 3, hint);
        row.value =
            addLabel(row.valueName, QString::fromLatin1(row.valueText), kValueX, y, kWindowWidth - kValueX, hint);
        y += 15;
    }

    auto addButton = [this](const char* name, const QString& caption, const QString& hint, QRect geometry) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setGeometry(geometry);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    closeButton = addButton("bclose", QStringLiteral("close"), tr("Hide this window (active tasks are not disabled)"),
                            QRect(5, 90, 91, 17));
    runNowButton = addButton("brunnow", QStringLiteral(">"), tr("Run the task now"), QRect(5, 105, 46, 16));
    cancelButton = addButton("bcancel", QStringLiteral("x"), tr("Cancel the task"), QRect(51, 105, 46, 16));
    // ">" and "x" say nothing to a screen reader; their first hints say what
    // they do (the hints later name the task).
    runNowButton->setAccessibleName(runNowButton->toolTip());
    cancelButton->setAccessibleName(cancelButton->toolTip());
    runNowButton->hide();
    cancelButton->hide();
    connect(closeButton, &QPushButton::clicked, this, [this] { m_meter.closeClicked(); });
    connect(runNowButton, &QPushButton::clicked, this, [this] { m_meter.runNowClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { m_meter.cancelClicked(); });

    windowCreated();
}

CpuMeterWindow::~CpuMeterWindow() = default;

QLabel* CpuMeterWindow::addLabel(const char* name, const QString& text, int x, int y, int width, const QString& hint) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, width, 15);
    l->setToolTip(hint);
    return l;
}

QPoint snapToEdges(QPoint topLeft, QSize size, const QRect& area) {
    auto snap = [](int pos, int length, int low, int high) {
        if (std::abs(pos - low) <= kSnapDistance)
            return low;
        if (std::abs(pos + length - high) <= kSnapDistance)
            return high - length;
        return pos;
    };
    return {snap(topLeft.x(), size.width(), area.left(), area.right() + 1),
            snap(topLeft.y(), size.height(), area.top(), area.bottom() + 1)};
}

QRect CpuMeterWindow::workArea() const {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 640, 480);
}

void CpuMeterWindow::windowCreated() {
    // The toolkit's equivalent of an owner-less topmost window is the
    // window flags above; only the placement is left to do here.
    QRect area = workArea();
    move(area.x() + 3, area.y() + area.height() - QWidget::height() - 3);
    m_meter.windowCreated();
}

void CpuMeterWindow::setLabel(Label label, const QString& text) {
    QLabel* const labels[] = {currentLabel, averageLabel, peakLabel, periodLabel, thresholdLabel};
    labels[label]->setText(text);
}

void CpuMeterWindow::showTaskButtons(const QString& runHint, const QString& cancelHint) {
    runNowButton->setToolTip(runHint);
    cancelButton->setToolTip(cancelHint);
    runNowButton->show();
    cancelButton->show();
}

void CpuMeterWindow::hideTaskButtons() {
    runNowButton->hide();
    cancelButton->hide();
}

// On the window and its title, where no caption's own hint is.
void CpuMeterWindow::setWaitHint(const QString& hint) {
    setToolTip(hint);
    titleLabel->setToolTip(hint);
}

void CpuMeterWindow::showMeter() {
    show();
}

void CpuMeterWindow::setMeterHeight(int height) {
    setFixedSize(kWindowWidth, height);
}

// Dragged by hand rather than by the window manager's move, so that the
// press of a double click still reaches the window.
void CpuMeterWindow::mousePressEvent(QMouseEvent* event) {
    // Wayland lets no client place its own window: there the compositor moves it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && windowHandle() &&
        windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    m_dragging = true;
    m_dragGrip = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void CpuMeterWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && event->buttons() != Qt::NoButton)
        move(snapToEdges(event->globalPosition().toPoint() - m_dragGrip, size(), workArea()));
    event->accept();
}

void CpuMeterWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    event->accept();
}

void CpuMeterWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    m_dragging = false;
    m_meter.windowDoubleClicked();
    event->accept();
}

void CpuMeterWindow::closeEvent(QCloseEvent* event) {
    m_meter.windowClosed();
    event->accept(); // hidden, not destroyed
}

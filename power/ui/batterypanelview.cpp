#include "power/ui/batterypanelview.h"

#include "power/ui/picturewidgets.h"
#include "power/ui/powerpictures.h"

#include <QLabel>

namespace {

// Where the family is not installed, the hint picks a look-alike.
QFont pixelfont(const QString& family, QFont::StyleHint hint, int pixels) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    return font;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font, const QRect& geometry,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->setAlignment(alignment);
    l->setGeometry(geometry);
    return l;
}

} // namespace

BatteryPanelView::BatteryPanelView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panel_bat"));
    resize(346, 56);
    const QFont narrow = pixelfont(QStringLiteral("Arial Narrow"), QFont::SansSerif, 9);
    const QFont courier = pixelfont(QStringLiteral("Courier New"), QFont::TypeWriter, 11);

    img_state = new ImageBox(this);
    img_state->setObjectName(QStringLiteral("img_state"));
    img_state->setGeometry(6, 8, 32, 32);
    img_state->setToolTip(QStringLiteral("Power source"));
    Label6 = label(this, "Label6", QStringLiteral("Source"), narrow, QRect(6, 37, 32, 17), Qt::AlignCenter);

    img_charge = new ImageBox(this);
    img_charge->setObjectName(QStringLiteral("img_charge"));
    img_charge->setGeometry(46, 8, 32, 32);
    img_charge->setToolTip(QStringLiteral("Battery charge level"));
    Label7 = label(this, "Label7", QStringLiteral("Charge"), narrow, QRect(46, 37, 32, 17), Qt::AlignCenter);

    Label1 = label(this, "Label1", QStringLiteral("Power source:"), courier, QRect(91, 5, 118, 15));
    Label2 = label(this, "Label2", QStringLiteral("Battery status:"), courier, QRect(91, 20, 118, 15));
    Label4 = label(this, "Label4", QStringLiteral("Battery  left:"), courier, QRect(91, 35, 118, 15));
    lpowersource = label(this, "lpowersource", QStringLiteral("Unknown"), courier, QRect(211, 5, 135, 15));
    lbatstatus = label(this, "lbatstatus", QStringLiteral("Unknown"), courier, QRect(211, 20, 135, 15));
    lbatlife = label(this, "lbatlife", QStringLiteral("Unknown"), courier, QRect(211, 35, 135, 15));
    // The captions sit over the pictures' lower edge.
    Label6->raise();
    Label7->raise();
}

void BatteryPanelView::showreadout(const BatteryReadout& readout) {
    img_state->setimage(readout.stateimage);
    img_charge->setimage(readout.chargeimage);
    lpowersource->setText(readout.powersource);
    lbatstatus->setText(readout.batstatus);
    if (readout.batlife)
        lbatlife->setText(*readout.batlife);
}

BatteryStrip makebatterystrip(QWidget* panel_main) {
    BatteryStrip strip;
    strip.panel_bat = new BatteryPanelView(panel_main);
    strip.panel_bat->move(0, 5);
    strip.logopic = new PictureBox(PictureBox::Fit::Stretch, panel_main);
    strip.logopic->setObjectName(QStringLiteral("logopic"));
    strip.logopic->setGeometry(0, 5, 346, 56);
    strip.logopic->setbuiltin(logopicturepath());
    strip.logopic->hide();
    return strip;
}

bool loadlogoskin(PictureBox& logopic, const QDir& folder) {
    const QString file = folder.filePath(QStringLiteral("skin_logo.jpg"));
    return QFileInfo::exists(file) && logopic.loadpicture(file);
}

void showbatterypanel(const BatteryStrip& strip, bool bat_disable) {
    if (strip.logopic)
        strip.logopic->setVisible(bat_disable);
    if (strip.panel_bat)
        strip.panel_bat->setVisible(!bat_disable);
}

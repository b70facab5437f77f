// A build tool: renders SVG drawings to PNG pictures of the given square
// sizes with the same renderer the program draws them with at run time, and
// writes a resource file listing them, so that the program can show its
// first pictures (the tray icon, the window icon) without reading a drawing.
//
//     zol_prerender OUT.qrc PREFIX NAME=DRAWING.svg@SIZE,SIZE,... ...
//
// Each picture is OUT.qrc's folder/NAME-SIZE.png, in the resources as
// PREFIX/NAME-SIZE.png.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zol_prerender OUT.qrc PREFIX NAME=DRAWING.svg@SIZE,SIZE,... ...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString qrc = QString::fromLocal8Bit(argv[1]);
    const QString folder = QFileInfo(qrc).absolutePath();
    QString listing = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"%1\">\n")
                          .arg(QString::fromLocal8Bit(argv[2]));
    for (int arg = 3; arg < argc; ++arg) {
        const QString spec = QString::fromLocal8Bit(argv[arg]);
        const QString name = spec.section(QLatin1Char('='), 0, 0);
        const QString drawing = spec.section(QLatin1Char('='), 1).section(QLatin1Char('@'), 0, 0);
        const QStringList sizes = spec.section(QLatin1Char('@'), 1).split(QLatin1Char(','));
        QSvgRenderer renderer(drawing);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "zol_prerender: %s is no drawing\n", qPrintable(drawing));
            return 1;
        }
        for (const QString& size : sizes) {
            const int pixels = size.toInt();
            // As the icon engine renders at run time (powerpictures.cpp).
            QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            renderer.render(&painter, QRectF(0, 0, pixels, pixels));
            painter.end();
            const QString file = QStringLiteral("%1-%2.png").arg(name, size);
            if (!picture.save(folder + QLatin1Char('/') + file, "PNG")) {
                std::fprintf(stderr, "zol_prerender: %s/%s can't be written\n", qPrintable(folder), qPrintable(file));
                return 1;
            }
            listing += QStringLiteral("  <file>%1</file>\n").arg(file);
        }
    }
    listing += QStringLiteral("</qresource>\n</RCC>\n");
    QFile out(qrc);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(listing.toUtf8()) < 0) {
        std::fprintf(stderr, "zol_prerender: %s can't be written\n", qPrintable(qrc));
        return 1;
    }
    return 0;
}

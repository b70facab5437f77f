// SPDX-License-Identifier: GPL-3.0-or-later
// A build tool: renders the tray icon's battery pictures at the sizes tray
// hosts ask for (SIZE is N for N x N, or WxH) with the renderer the program draws them with at run time
// (powerpictures.cpp), and writes them as a C++ source of raw pixels, 32-bit
// premultiplied ARGB in this machine's byte order, which the program shows
// as they are, without reading a drawing or decoding a picture file.
//
//     zol_prerender OUT.cpp SIZE,SIZE,... INDEX=DRAWING.svg ...

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zol_prerender OUT.cpp SIZE,SIZE,... INDEX=DRAWING.svg ...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QStringList sizes = QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','));
    QByteArray source = "// Made by zol_prerender (power/ui/prerender.cpp) at build time.\n\n"
                        "#include \"power/ui/prerendered.h\"\n\n"
                        "namespace {\n\n";
    QByteArray table =
        "struct Picture {\n    int index;\n    int width;\n    int height;\n    const quint32* pixels;\n};\n\n"
        "const Picture kPictures[] = {\n";
    for (int arg = 3; arg < argc; ++arg) {
        const QString spec = QString::fromLocal8Bit(argv[arg]);
        bool isIndex = false;
        const int index = spec.section(QLatin1Char('='), 0, 0).toInt(&isIndex);
        const QString drawing = spec.section(QLatin1Char('='), 1);
        QSvgRenderer renderer(drawing);
        if (!isIndex || !renderer.isValid()) {
            std::fprintf(stderr, "zol_prerender: %s is no INDEX=DRAWING.svg\n", qPrintable(spec));
            return 1;
        }
        for (const QString& size : sizes) {
            const int width = size.section(QLatin1Char('x'), 0, 0).toInt();
            const int height = size.contains(QLatin1Char('x')) ? size.section(QLatin1Char('x'), 1).toInt() : width;
            if (width <= 0 || height <= 0) {
                std::fprintf(stderr, "zol_prerender: %s is no size\n", qPrintable(size));
                return 1;
            }
            // As the icon engine renders at run time.
            QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            renderer.render(&painter, QRectF(0, 0, width, height));
            painter.end();
            const QByteArray name = QStringLiteral("kBattery%1At%2x%3").arg(index).arg(width).arg(height).toLatin1();
            source += "alignas(16) const quint32 " + name + "[] = {";
            for (int y = 0; y < height; ++y) {
                const auto* line = reinterpret_cast<const quint32*>(picture.constScanLine(y));
                source += "\n   ";
                for (int x = 0; x < width; ++x)
                    source += " 0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
            }
            source += "\n};\n\n";
            table += "    {" + QByteArray::number(index) + ", " + QByteArray::number(width) + ", " +
                     QByteArray::number(height) + ", " + name + "},\n";
        }
    }
    source += table + "};\n\n} // namespace\n\n"
                      "const uchar* prerenderedBattery(int index, const QSize& size) {\n"
                      "    for (const Picture& picture : kPictures)\n"
                      "        if (picture.index == index && picture.width == size.width() &&\n"
                      "            picture.height == size.height())\n"
                      "            return reinterpret_cast<const uchar*>(picture.pixels);\n"
                      "    return nullptr;\n"
                      "}\n";
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(source) != source.size()) {
        std::fprintf(stderr, "zol_prerender: %s can't be written\n", qPrintable(out));
        return 1;
    }
    return 0;
}

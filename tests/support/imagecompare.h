// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

#include <cstdlib>

// How far a decoded JPEG is from the picture it was made of: the largest
// difference of one colour channel, averaged over each 32 x 32 block's inner
// 16 x 16 pixels (JPEG blurs block edges and colour detail, not flat areas),
// and the mean difference of all channels of all pixels.
struct JpegDistance {
    int worstBlock = 0;
    double mean = 0;
};

inline JpegDistance jpegDistance(const QImage& original, const QImage& decoded) {
    const QImage a = original.convertToFormat(QImage::Format_RGB32);
    const QImage b = decoded.convertToFormat(QImage::Format_RGB32);
    JpegDistance d;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    d.mean = total / (3.0 * a.width() * a.height());
    for (int by = 0; by + 32 <= a.height(); by += 32)
        for (int bx = 0; bx + 32 <= a.width(); bx += 32) {
            int sum[2][3] = {};
            for (int y = by + 8; y < by + 24; ++y)
                for (int x = bx + 8; x < bx + 24; ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    sum[0][0] += qRed(p), sum[0][1] += qGreen(p), sum[0][2] += qBlue(p);
                    sum[1][0] += qRed(q), sum[1][1] += qGreen(q), sum[1][2] += qBlue(q);
                }
            for (int c = 0; c < 3; ++c)
                d.worstBlock = std::max(d.worstBlock, std::abs(sum[0][c] - sum[1][c]) / 256);
        }
    return d;
}

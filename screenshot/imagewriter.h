// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

enum class ScreenshotFormat { Jpg, Bmp };

// Writes a picture file. Tests put a recording one in its place.
class ImageWriter {
public:
    virtual ~ImageWriter() = default;
    // The file at `path`, replacing one that is there; `jpegQuality` 1..100
    // for JPG. False when it could not be written, and then nothing new is
    // left under `path` (an old file there is kept).
    virtual bool write(const QImage& image, ScreenshotFormat format, const QString& path, int jpegQuality) = 0;
};

// JPG through libjpeg (baseline, the library's defaults at the quality
// given), BMP 24 bits per pixel through Qt's BMP writer. The bytes go into a
// temporary file in the same folder, which is renamed to the final name only
// once it is complete.
class ImageFileWriter : public ImageWriter {
public:
    bool write(const QImage& image, ScreenshotFormat format, const QString& path, int jpegQuality) override;
};

// The encoded file; empty when encoding failed.
QByteArray encodeJpeg(const QImage& image, int quality);
QByteArray encodeBmp(const QImage& image);

// `bytes` as the file `path`, through a temporary file beside it and a
// rename over the final name. False, with the temporary file removed, when
// anything fails.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

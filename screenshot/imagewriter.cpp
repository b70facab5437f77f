// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/imagewriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <jpeglib.h>

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's own error handling ends the process; this returns to the encoder.
void jpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Kept free of objects with destructors, as longjmp leaves it past them.
bool compress(const unsigned char* pixels, int width, int height, int stride, int quality, unsigned char** out,
              unsigned long* size) {
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    // QImage::Format_RGB32 is 0xffRRGGBB in native order: the libjpeg-turbo
    // layouts read it as it is, without a conversion to 24-bit rows.
    info.input_components = 4;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.in_color_space = JCS_EXT_BGRX;
#else
    info.in_color_space = JCS_EXT_XRGB;
#endif
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + std::size_t(info.next_scanline) * std::size_t(stride));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

QString temporaryName(const QString& folder, int attempt) {
    static int counter = 0;
    return QStringLiteral("%1/.zol-%2-%3-%4.part")
        .arg(folder)
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(attempt);
}

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality) {
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return {};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = compress(rgb.constBits(), rgb.width(), rgb.height(), int(rgb.bytesPerLine()),
                             std::clamp(quality, 1, 100), &out, &size);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

QByteArray encodeBmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes every picture that has no colour table with 24 bits per pixel.
    QImageWriter writer(&buffer, "bmp");
    if (image.isNull() || !writer.write(image))
        return {};
    return bytes;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    // No file system takes a NUL in a name; the system calls would end the
    // name there and write somewhere else.
    if (path.contains(QChar(0)))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    QFile part;
    for (int attempt = 0;; ++attempt) {
        part.setFileName(temporaryName(folder, attempt));
        if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (attempt == 4 || !part.exists())
            return false; // the folder refuses it (a clash leaves the name there)
    }
    const bool written = part.write(bytes) == bytes.size() && part.flush();
    part.close();
    if (written && part.error() == QFileDevice::NoError) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(part.fileName()).toStdString(), QFile::encodeName(path).toStdString(),
                                error);
        if (!error)
            return true;
    }
    part.remove();
    return false;
}

bool ImageFileWriter::write(const QImage& image, ScreenshotFormat format, const QString& path, int jpegQuality) {
    const QByteArray bytes = format == ScreenshotFormat::Jpg ? encodeJpeg(image, jpegQuality) : encodeBmp(image);
    return !bytes.isEmpty() && writeFileAtomically(path, bytes);
}

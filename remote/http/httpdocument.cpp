// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httpdocument.h"

#include "core/hexdigit.h"

#include "remote/http/httprange.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>

QString defaultDocDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quellwatt/wwwroot");
}

namespace {

// Qt's percent decoding, with a "%" that starts no escape kept as it stands
// (Qt would read any two bytes after it as hex digits). "+" stays a plus:
// it means a blank only in a query (RFC 3986, 3.3 and 3.4).
QByteArray percentDecoded(const QByteArray& path) {
    QByteArray escaped = path;
    for (qsizetype i = escaped.indexOf('%'); i >= 0; i = escaped.indexOf('%', i + 1)) {
        if (i + 2 >= escaped.size() || hexDigitValue(escaped[i + 1]) < 0 || hexDigitValue(escaped[i + 2]) < 0) {
            escaped.insert(i + 1, "25");
            i += 2;
        }
    }
    return QByteArray::fromPercentEncoding(escaped);
}

// "." and ".." segments resolved, empty segments dropped; a path that ended
// in a folder ("/", "." or "..") keeps its final "/".
QString resolveDots(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'));
    QStringList kept;
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    const QString last = parts.isEmpty() ? QString() : parts.last();
    const bool folder = last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..");
    QString out = QLatin1Char('/') + kept.join(QLatin1Char('/'));
    if (folder && !kept.isEmpty())
        out += QLatin1Char('/');
    return out;
}

QString trimmedFolder(const QString& dir) {
    QString d = dir;
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    return d;
}

} // namespace

HttpDocument mapDocument(const QString& docDir, const QByteArray& path) {
    HttpDocument doc;
    const QString dir = trimmedFolder(docDir);
    if (path == "/") {
        doc.document = dir;
        return doc;
    }
    const QByteArray decoded = percentDecoded(path);
    doc.unusable = decoded.contains('\0');
    const QString text = httpanswer::decodeText(decoded);
    doc.document = resolveDots(dir + (path.startsWith('/') ? QString() : QStringLiteral("/")) + text);
    // File names on Linux are case-sensitive, and so is this comparison.
    doc.outside = !(doc.document == dir || doc.document.startsWith(dir + QLatin1Char('/')));
    return doc;
}

HttpFoundFile findFile(const QString& docDir, const QString& defaultDoc, const HttpDocument& doc) {
    HttpFoundFile found;
    if (doc.outside || doc.unusable)
        return found;
    const QString root = QFileInfo(docDir).canonicalFilePath();
    if (root.isEmpty())
        return found;
    QString name = doc.document;
    if (name.endsWith(QLatin1Char('/')) && QFileInfo(name + defaultDoc).isFile())
        name += defaultDoc;
    else if (QFileInfo(name).isDir() && QFileInfo(name + QLatin1Char('/') + defaultDoc).isFile())
        name += QLatin1Char('/') + defaultDoc;
    const QFileInfo info(name);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')))
        return found;
    const QFileInfo real(canonical);
    if (!real.isFile())
        return found;
    found.found = true;
    found.fileName = canonical;
    found.size = real.size();
    found.modified = real.lastModified();
    return found;
}

HttpFileAnswer fileAnswer(const HttpAnswerContext& c, const HttpFoundFile& file, const QByteArray& path,
                          const QByteArray& rangeHeader, bool withBody) {
    HttpFileAnswer answer;
    const QByteArray type = httpanswer::contentType(file.fileName);
    QList<HttpByteRange> ranges;
    const HttpRangeResult range =
        rangeHeader.isEmpty() ? HttpRangeResult::Whole : parseRange(rangeHeader, file.size, ranges);
    if (range == HttpRangeResult::Unsatisfiable) {
        answer.unsatisfiable = true;
        answer.head = httpanswer::rangeNotSatisfiable(c, path, file.size);
        return answer;
    }
    const QByteArray tail =
        "Accept-Ranges: bytes\r\n" +
        (file.modified.isValid() ? "Last-Modified: " + httpanswer::httpDate(file.modified) + "\r\n" : QByteArray()) +
        httpanswer::keepAliveLines(c) + "\r\n";
    auto contentRange = [&](const HttpByteRange& r) {
        return "bytes " + QByteArray::number(r.first) + '-' + QByteArray::number(r.last) + '/' +
               QByteArray::number(file.size);
    };

    if (range == HttpRangeResult::Whole) {
        answer.head = httpanswer::statusLine(c, "200 OK") + "Content-Type: " + type + "\r\n" +
                      httpanswer::lengthLine(file.size) + tail;
        if (withBody && file.size > 0)
            answer.body.append({QByteArray(), 0, file.size});
        return answer;
    }
    if (ranges.size() == 1) {
        const HttpByteRange& r = ranges.first();
        answer.head = httpanswer::statusLine(c, "206 Partial Content") + "Content-Type: " + type + "\r\n" +
                      httpanswer::lengthLine(r.length()) + "Content-Range: " + contentRange(r) + "\r\n" + tail;
        if (withBody)
            answer.body.append({QByteArray(), r.first, r.length()});
        return answer;
    }
    const QByteArray boundary =
        "QUELLWATT_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0');
    qint64 total = 0;
    for (const HttpByteRange& r : ranges) {
        const QByteArray partHead =
            "\r\n--" + boundary + "\r\nContent-Type: " + type + "\r\nContent-Range: " + contentRange(r) + "\r\n\r\n";
        answer.body.append({partHead});
        answer.body.append({QByteArray(), r.first, r.length()});
        total += partHead.size() + r.length();
    }
    const QByteArray closing = "\r\n--" + boundary + "--\r\n";
    answer.body.append({closing});
    total += closing.size();
    answer.head = httpanswer::statusLine(c, "206 Partial Content") +
                  "Content-Type: multipart/byteranges; boundary=" + boundary + "\r\n" + httpanswer::lengthLine(total) +
                  tail;
    if (!withBody)
        answer.body.clear();
    return answer;
}

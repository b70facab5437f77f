// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/httpanswer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The static-file fallback: where a request path points inside the document
// folder, which file it means, and the answer that sends it.

// The program's own document folder: "wwwroot" in its data directory
// ($XDG_DATA_HOME/Quellwatt/wwwroot), never a system web root.
QString defaultDocDir();

struct HttpDocument {
    QString document;      // the mapped path, "." and ".." resolved
    bool outside = false;  // not docDir itself nor below it
    bool unusable = false; // holds a NUL byte: names no file
};

// `path` is the raw request path; percent escapes are decoded here ("+"
// stays a plus).
HttpDocument mapDocument(const QString& docDir, const QByteArray& path);

struct HttpFoundFile {
    bool found = false;
    QString fileName; // canonical, inside the canonical docDir
    qint64 size = 0;
    QDateTime modified; // invalid when unknown
};

// The file meant by a document: the default document of a folder, and only
// a regular file whose canonical path (symlinks resolved) lies inside the
// canonical document folder. Nothing is found while the folder is missing.
HttpFoundFile findFile(const QString& docDir, const QString& defaultDoc, const HttpDocument& doc);

// A body piece: bytes made here, or a slice of the file.
struct HttpBodyPart {
    QByteArray bytes;
    qint64 offset = 0;
    qint64 length = -1; // -1: the bytes; else a slice of the file
};

struct HttpFileAnswer {
    QByteArray head; // status and header lines, ended by the empty line
    QList<HttpBodyPart> body;
    bool unsatisfiable = false; // a 416 page: head holds it whole
};

// The answer for a found file: whole (200), one range or several (206,
// multipart/byteranges), or a 416 page. `withBody` is false for HEAD.
HttpFileAnswer fileAnswer(const HttpAnswerContext& c, const HttpFoundFile& file, const QByteArray& path,
                          const QByteArray& rangeHeader, bool withBody);

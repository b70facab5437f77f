// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>

// The "Range:" header of a file request (RFC 9110, 14.2): "bytes=" and a
// list of "first-last", "first-" and "-suffix" ranges.
struct HttpByteRange {
    qint64 first = 0;
    qint64 last = 0; // inclusive
    qint64 length() const { return last - first + 1; }
};

enum class HttpRangeResult {
    Whole,         // no usable Range header: the whole file, 200
    Ranges,        // the satisfiable ranges, 206
    Unsatisfiable, // none of them lies within the file, 416
};

// More ranges than this in one request are not worth a multipart answer;
// the whole file is sent instead, as RFC 9110 allows.
constexpr int kMaxByteRanges = 16;

// Satisfiable ranges come back sorted, overlapping and adjacent ones joined;
// ranges that add up to more than the file are answered with the whole file.
HttpRangeResult parseRange(const QByteArray& header, qint64 fileSize, QList<HttpByteRange>& ranges);

// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httprange.h"

#include "remote/http/httprequestreader.h"

#include <algorithm>

HttpRangeResult parseRange(const QByteArray& header, qint64 fileSize, QList<HttpByteRange>& ranges) {
    ranges.clear();
    const QByteArray value = header.trimmed();
    if (value.size() < 6 || QByteArrayView(value).first(6).compare("bytes=", Qt::CaseInsensitive) != 0)
        return HttpRangeResult::Whole;
    const QList<QByteArray> items = value.mid(6).split(',');
    if (items.size() > kMaxByteRanges)
        return HttpRangeResult::Whole;
    for (const QByteArray& raw : items) {
        const QByteArray item = raw.trimmed();
        const qsizetype dash = item.indexOf('-');
        if (dash < 0)
            return HttpRangeResult::Whole;
        const QByteArray a = item.left(dash).trimmed();
        const QByteArray b = item.mid(dash + 1).trimmed();
        qint64 first = 0, last = 0;
        if (a.isEmpty()) {
            qint64 suffix = 0;
            if (!plainDecimal(b, suffix))
                return HttpRangeResult::Whole;
            if (suffix == 0 || fileSize == 0)
                continue;
            first = std::max<qint64>(0, fileSize - suffix);
            last = fileSize - 1;
        } else {
            if (!plainDecimal(a, first))
                return HttpRangeResult::Whole;
            if (b.isEmpty()) {
                last = fileSize - 1;
            } else {
                if (!plainDecimal(b, last) || last < first)
                    return HttpRangeResult::Whole;
                last = std::min(last, fileSize - 1);
            }
            if (first >= fileSize)
                continue;
        }
        ranges.append({first, last});
    }
    if (ranges.isEmpty())
        return HttpRangeResult::Unsatisfiable;
    // Ranges that ask for more bytes than the file holds: the file once.
    qint64 asked = 0;
    for (const HttpByteRange& r : ranges)
        asked += r.length();
    if (asked > fileSize) {
        ranges.clear();
        return HttpRangeResult::Whole;
    }
    // Overlapping and adjacent ranges as one (RFC 9110, 14.2), in file order.
    std::sort(ranges.begin(), ranges.end(),
              [](const HttpByteRange& a, const HttpByteRange& b) { return a.first < b.first; });
    QList<HttpByteRange> merged;
    for (const HttpByteRange& r : ranges) {
        if (!merged.isEmpty() && r.first <= merged.last().last + 1)
            merged.last().last = std::max(merged.last().last, r.last);
        else
            merged.append(r);
    }
    ranges = merged;
    return HttpRangeResult::Ranges;
}

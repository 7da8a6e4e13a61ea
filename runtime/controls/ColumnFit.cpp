#include "runtime/controls/ColumnFit.h"

#include <algorithm>

namespace controls {

QList<int> fitColumns(const QList<FittedColumn>& columns, int available) {
    QList<int> widths(columns.size(), 0);
    QList<bool> settled(columns.size(), false);
    int left = available;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].resizable) continue;
        widths[i] = columns[i].width;
        settled[i] = true;
        left -= widths[i];
    }
    // A column whose share would fall below its minimum takes its minimum and leaves the
    // share; the others share again what is left, until no share falls short.
    for (bool pinned = true; pinned;) {
        pinned = false;
        qint64 weights = 0;
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (!settled[i]) weights += std::max(1, columns[i].width);
        for (qsizetype i = 0; i < columns.size() && weights > 0; ++i) {
            if (settled[i]) continue;
            const qint64 share = qint64(std::max(0, left)) * std::max(1, columns[i].width) / weights;
            if (share < columns[i].minimum) {
                widths[i] = columns[i].minimum;
                settled[i] = true;
                left -= widths[i];
                pinned = true;
            }
        }
    }
    qint64 weights = 0;
    qsizetype last = -1;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (settled[i]) continue;
        weights += std::max(1, columns[i].width);
        last = i;
    }
    int given = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (settled[i]) continue;
        widths[i] = int(qint64(std::max(0, left)) * std::max(1, columns[i].width) / weights);
        given += widths[i];
    }
    // What rounding left over goes to the last column that shares, so the columns fill the width.
    if (last >= 0) widths[last] += std::max(0, left - given);
    return widths;
}

}  // namespace controls

#include "runtime/controls/ColumnFit.h"

#include <algorithm>

namespace controls {

namespace {

int floorOf(const FittedColumn& column) { return column.floor < 0 ? column.minimum : std::min(column.floor, column.minimum); }

/// Whether the column may still go narrower than its minimum to fit.
bool mayShorten(const FittedColumn& column) { return column.resizable && floorOf(column) < column.minimum; }

/// Every column at least its minimum, the width left shared in proportion to their own widths.
QList<int> shareAboveMinimums(const QList<FittedColumn>& columns, int available) {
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

/// The columns as they may be where not every one fits whole: those that shorten their texts
/// take a minimum that shares what the others leave in proportion to their whole widths, never
/// below their floors. Empty where every column fits whole or none may shorten.
QList<FittedColumn> shortenedToFit(const QList<FittedColumn>& columns, int available) {
    int needed = 0;
    qint64 weights = 0;
    int room = available;
    for (const FittedColumn& column : columns) {
        const int whole = column.resizable ? column.minimum : column.width;
        needed += whole;
        if (mayShorten(column)) weights += std::max(1, column.minimum);
        else room -= whole;
    }
    if (needed <= available || weights == 0) return {};
    QList<FittedColumn> shortened = columns;
    // A share below its floor takes the floor; the others share again what is left.
    for (bool pinned = true; pinned;) {
        pinned = false;
        for (FittedColumn& column : shortened) {
            if (!mayShorten(column)) continue;
            const qint64 share = qint64(std::max(0, room)) * std::max(1, column.minimum) / weights;
            if (share >= floorOf(column)) continue;
            weights -= std::max(1, column.minimum);
            column.minimum = floorOf(column);
            column.floor = -1;
            room -= column.minimum;
            pinned = true;
        }
    }
    for (FittedColumn& column : shortened) {
        if (!mayShorten(column)) continue;
        column.minimum = int(qint64(std::max(0, room)) * std::max(1, column.minimum) / weights);
    }
    return shortened;
}

}  // namespace

QList<int> fitColumns(const QList<FittedColumn>& columns, int available) {
    const QList<FittedColumn> shortened = shortenedToFit(columns, available);
    return shareAboveMinimums(shortened.isEmpty() ? columns : shortened, available);
}

}  // namespace controls

/*
 * Walks once round the rows as a circle and stops at the first match.
 */
#include "ui/main/ListSearch.h"

#include <QtGlobal>

namespace mainwindow {

int FindMatchingRow(int rowCount, int selected, SearchDirection direction, const std::function<bool(int)>& matches) {
    if (rowCount <= 0) return -1;
    const bool down = direction == SearchDirection::Down;
    const int start = selected >= 0 && selected < rowCount ? selected : (down ? 0 : rowCount - 1);
    // Adding rowCount - 1 avoids a negative remainder: with 5 rows, going up from row 0 gives (0 +
    // 4) % 5 = 4.
    const int step = down ? 1 : rowCount - 1;  // one row back, modulo the count
    int row = start;
    for (int n = 0; n < rowCount; ++n) {
        // Added in 64 bits, since row + step can exceed an int when the list is very long.
        row = int((qint64(row) + step) % rowCount);
        if (matches(row)) return row;
    }
    return -1;
}

}  // namespace mainwindow

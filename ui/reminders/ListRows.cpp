#include "ui/reminders/ListRows.h"

#include "runtime/controls/ReportList.h"

#include <algorithm>

namespace reminders {

std::optional<int> selectedEntry(const controls::ReportList& list) {
    const QList<int> rows = list.selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return list.rowEntry(rows.first());
}

std::optional<qint64> selectedKey(const controls::ReportList& list) {
    const std::optional<int> entry = selectedEntry(list);
    if (!entry) return std::nullopt;
    return list.entries().keyOf(*entry);
}

bool selectEntry(controls::ReportList& list, int entry) {
    const int row = list.entryRow(entry);
    if (row < 0) return false;
    list.ensureVisible(row);
    list.selectRow(row);
    list.setFocusedRow(row);
    return true;
}

bool removeKeepingPlace(controls::ReportList& list, qint64 key, bool all) {
    bool removed = false;
    for (std::optional<int> entry = list.entries().find(key); entry; entry = all ? list.entries().find(key) : std::nullopt) {
        const int row = list.entryRow(*entry);
        list.removeEntry(*entry);
        removed = true;
        // The row that took the removed one's place, or the last where it was the last: the
        // user goes on with the next row, and its commands stay at hand.
        if (row >= 0 && list.rowCount() > 0) selectEntry(list, list.rowEntry(std::min(row, list.rowCount() - 1)));
    }
    return removed;
}

void removeEntries(controls::ReportList& list, qint64 key) {
    while (const std::optional<int> entry = list.entries().find(key)) list.removeEntry(*entry);
}

}  // namespace reminders

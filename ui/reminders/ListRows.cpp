#include "ui/reminders/ListRows.h"

#include "runtime/controls/ReportList.h"
#include "runtime/controls/ReportRecord.h"

#include <algorithm>

namespace reminders {

namespace {

int indexOfTag(const controls::ReportList& list, qint32 tag) {
    const controls::ReportRecords& records = list.records();
    for (int i = 0; i < records.count(); ++i)
        if (records.at(i).tag() == tag) return i;
    return -1;
}

}  // namespace

controls::ReportRecord* findRecord(const controls::ReportList& list, qint32 tag) {
    const int index = indexOfTag(list, tag);
    return index < 0 ? nullptr : &list.records().at(index);
}

std::optional<qint32> selectedTag(const controls::ReportList& list) {
    const QList<int> rows = list.selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return list.rowRecord(rows.first()).tag();
}

bool selectRecord(controls::ReportList& list, const controls::ReportRecord& record) {
    const int row = list.rowOf(record);
    if (row < 0) return false;
    list.ensureVisible(row);
    list.selectRow(row);
    list.setFocusedRow(row);
    return true;
}

bool removeKeepingPlace(controls::ReportList& list, qint32 tag, bool all) {
    bool removed = false;
    for (int index = indexOfTag(list, tag); index >= 0; index = all ? indexOfTag(list, tag) : -1) {
        const int row = list.rowOf(list.records().at(index));
        list.records().removeAt(index);
        list.populate();
        removed = true;
        // The row that took the removed one's place, or the last where it was the last: the
        // user goes on with the next row, and its commands stay at hand.
        if (row >= 0 && list.rowCount() > 0) selectRecord(list, list.rowRecord(std::min(row, list.rowCount() - 1)));
    }
    return removed;
}

void removeRecords(controls::ReportList& list, qint32 tag) {
    controls::ReportRecords& records = list.records();
    for (int i = records.count() - 1; i >= 0; --i)
        if (records.at(i).tag() == tag) records.removeAt(i);
    list.populate();
}

}  // namespace reminders

/*
 * Copies built rows into the records of a report list and finds a record again by its tag.
 * AddListRow fills its new record through WriteListRow, so new and rewritten records get their
 * content the same way.
 */
#include "ui/main/ReportListRows.h"

#include "runtime/controls/ReportList.h"
#include "runtime/controls/ReportRecord.h"

namespace mainwindow {

namespace {

void writeCell(controls::ReportItem& item, const ListCell& cell) {
    item.setCaption(cell.caption)
        .setValue(cell.value)
        .setIcon(cell.icon)
        .setBold(cell.bold)
        .setHasCheckbox(cell.hasCheckbox)
        .setChecked(cell.checked)
        .setTextColor(cell.textColor)
        .setMark(cell.mark);
}

}  // namespace

controls::ReportRecord& AddListRow(controls::ReportList& list, const ListRow& row) {
    controls::ReportRecord& record = list.records().add();
    WriteListRow(record, row);
    return record;
}

void WriteListRow(controls::ReportRecord& record, const ListRow& row) {
    record.setTag(row.tag);
    record.setPreviewText(row.previewText);
    record.setVisible(row.visible);
    record.reserveItems(int(row.cells.size()));
    for (size_t i = 0; i < row.cells.size(); ++i) {
        const int index = int(i);
        // Items already there are rewritten in place and missing ones appended: five cells on a
        // record of three items rewrite 0 to 2 and add two. Items beyond the row's cells stay as
        // they were.
        writeCell(index < record.itemCount() ? record.item(index) : record.addItem(), row.cells[i]);
    }
}

controls::ReportRecord* FindRecord(const controls::ReportList& list, qint32 tag) {
    for (controls::ReportRecord& record : list.records())
        if (record.tag() == tag) return &record;
    return nullptr;
}

}  // namespace mainwindow

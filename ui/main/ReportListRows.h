#pragma once
// Built list rows into a report list and back: adding a record for a row, rewriting a record
// from a row, and finding a record by its tag among all records, hidden ones included.

#include "ui/main/ListRow.h"

namespace controls {
class ReportList;
class ReportRecord;
}  // namespace controls

namespace mainwindow {

/// Adds a record that shows `row`; the list shows it after its next populate().
controls::ReportRecord& AddListRow(controls::ReportList& list, const ListRow& row);
/// Gives an existing record the tag, preview, visibility and cells of `row`.
void WriteListRow(controls::ReportRecord& record, const ListRow& row);
/// The first record whose tag is `tag`, shown or hidden; nullptr when the list has none.
controls::ReportRecord* FindRecord(const controls::ReportList& list, qint32 tag);

}  // namespace mainwindow

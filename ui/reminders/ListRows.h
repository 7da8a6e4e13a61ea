#pragma once
// Finding and removing the main window's list records by their tag (the TasksShow, Tasks or
// TasksLog ID the record shows), and keeping the user's place in the list when a row goes.

#include <QtGlobal>
#include <optional>

namespace controls {
class ReportList;
class ReportRecord;
}  // namespace controls

namespace reminders {

/// The first record with the tag, nullptr for none.
controls::ReportRecord* findRecord(const controls::ReportList& list, qint32 tag);
/// The tag of the list's first selected row; nothing without a selection.
std::optional<qint32> selectedTag(const controls::ReportList& list);
/// Removes the first record with the tag (every one with `all`), re-populates the list and
/// selects, scrolls to and focuses the row that followed the removed one; with the last row
/// removed, the row before it. False when no record has the tag.
bool removeKeepingPlace(controls::ReportList& list, qint32 tag, bool all);
/// Removes every record with the tag and re-populates the list.
void removeRecords(controls::ReportList& list, qint32 tag);
/// Selects, scrolls to and focuses the record's row; false when the record has no row.
bool selectRecord(controls::ReportList& list, const controls::ReportRecord& record);

}  // namespace reminders

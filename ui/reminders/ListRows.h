#pragma once
// Finding and removing the main window's list entries by their key (the TasksShow, Tasks or
// TasksLog row, or the owed occurrence, that the row stands for: ReportEntries::keyOf), and
// keeping the user's place in the list when a row goes.

#include <QtGlobal>
#include <optional>

namespace controls {
class ReportList;
}  // namespace controls

namespace reminders {

/// The entry of the list's first selected row; nothing without a selection.
std::optional<int> selectedEntry(const controls::ReportList& list);
/// The key of the list's first selected row; nothing without a selection.
std::optional<qint64> selectedKey(const controls::ReportList& list);
/// Removes the entry with the key (every one with `all`) and selects, scrolls to and focuses the
/// row that followed the removed one; with the last row removed, the row before it. False when
/// no entry has the key.
bool removeKeepingPlace(controls::ReportList& list, qint64 key, bool all);
/// Removes every entry with the key; their rows go at once.
void removeEntries(controls::ReportList& list, qint64 key);
/// Selects, scrolls to and focuses the entry's row; false when the entry has no row.
bool selectEntry(controls::ReportList& list, int entry);

}  // namespace reminders

/*
 * Answers questions about entries from the records themselves: an entry number is passed on as a
 * record index, so one outside the collection raises error 9 in records_.at(). Reading a cell or
 * sort key tolerates an item index the record lacks, while toggling a check raises.
 */
#include "runtime/controls/ReportRecordEntries.h"

#include "runtime/controls/ReportRecords.h"

namespace controls {

int ReportRecordEntries::count() const { return records_.count(); }

bool ReportRecordEntries::isShown(int entry) const { return records_.at(entry).isVisible(); }

void ReportRecordEntries::setShown(int entry, bool shown) { records_.at(entry).setVisible(shown); }

void ReportRecordEntries::removeAll() { records_.removeAll(); }

void ReportRecordEntries::remove(int entry) { records_.removeAt(entry); }

qint64 ReportRecordEntries::keyOf(int entry) const { return records_.at(entry).tag(); }

ReportCell ReportRecordEntries::cellOf(int entry, int itemIndex) const {
    const ReportRecord& record = records_.at(entry);
    ReportCell cell;
    if (itemIndex >= 0 && itemIndex < record.itemCount()) {
        const ReportItem& item = record.item(itemIndex);
        cell.caption = item.caption();
        cell.icon = item.icon();
        cell.hasCheckbox = item.hasCheckbox();
        cell.checked = item.isChecked();
        cell.style.bold = item.isBold();
        cell.style.textColor = item.textColor();
    }
    // Runs last, so the hook can override the item's bold and colour. It also runs when the record
    // has no such item, so a hook must check itemIndex before it reads one.
    if (styleHook_) styleHook_(record, itemIndex, cell.style);
    return cell;
}

ReportSortKey ReportRecordEntries::sortKeyOf(int entry, int itemIndex) const {
    const ReportRecord& record = records_.at(entry);
    // A missing item sorts as an empty one: index 3 of a record with 3 items gives rank Nothing.
    if (itemIndex < 0 || itemIndex >= record.itemCount()) return {};
    return controls::sortKeyOf(record.item(itemIndex));
}

bool ReportRecordEntries::toggleCheck(int entry, int itemIndex) {
    ReportRecord& record = records_.at(entry);
    ReportItem& item = record.item(itemIndex);
    if (!item.hasCheckbox()) return false;
    item.setChecked(!item.isChecked());
    return true;
}

}  // namespace controls

#pragma once
// A report list laid out like the program's due-reminder list: an icon column, four visible
// columns of which two show their items out of item order, and hidden data columns.

#include "runtime/controls/ReportList.h"

#include <QString>

namespace testcontrols {

// Item indices.
inline constexpr int kIcon = 0, kType = 1, kEvent = 2, kReal = 3, kPlanned = 4, kActive = 5, kData = 6;

inline void addDueColumns(controls::ReportList& list) {
    list.addColumn(kIcon, {}, 18, false);
    list.addColumn(kType, QStringLiteral("Reminder Type"), 90, true);
    list.addColumn(kEvent, QStringLiteral("Event Time"), 170, true);
    list.addColumn(kPlanned, QStringLiteral("Scheduled Reminder"), 150, true);
    list.addColumn(kReal, QStringLiteral("Real Reminder"), 150, true);
    list.addColumn(kActive, QStringLiteral("Active"), 40, true);
    list.addColumn(kData, QStringLiteral("TaskObjectPath"), 0, false).setVisible(false);
}

/// A record with every item: captions say which record and item they are.
inline controls::ReportRecord& addRecord(controls::ReportList& list, qint32 tag, vb::Variant eventValue = {}) {
    controls::ReportRecord& record = list.records().add();
    record.setTag(tag);
    record.addItem().setIcon(1);
    record.addItem(QStringLiteral("type %1").arg(tag));
    record.addItem(eventValue).setCaption(QStringLiteral("event %1").arg(tag));
    record.addItem(QStringLiteral("real %1").arg(tag));
    record.addItem(QStringLiteral("planned %1").arg(tag));
    record.addItem().setHasCheckbox(true).setChecked(true);
    record.addItem(QStringLiteral("/data/%1").arg(tag));
    return record;
}

}  // namespace testcontrols

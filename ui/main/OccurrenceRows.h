#pragma once
// The rows of the due-reminder list and the history: one per TasksShow or TasksLog row. Both
// show the action's icon, the kind, the event time, the time the reminder came and the time
// it was planned for; the record's tag is the row's ID. A due reminder other than a message is
// carried out without the user and its row stays hidden. Nothing else of the row (no action
// settings, no password) goes into the list: the reminder handling reads the row by its ID.

#include "ui/main/ListDateTexts.h"
#include "ui/main/ListRow.h"
#include "ui/main/OddRows.h"

#include "runtime/dao/Recordset.h"
#include "scheduler/TaskLists.h"
#include "scheduler/TaskRecordReader.h"

#include <QString>
#include <optional>
#include <vector>

namespace mainwindow {

/// Item indices of a due-reminder or history row.
namespace occurrenceitem {
inline constexpr int kIcon = 0, kKind = 1, kEventTime = 2, kExecutedTime = 3, kPlannedTime = 4, kCount = 5;
}
/// The mark on the event time of a reminder that came at another time than planned.
inline constexpr int kOffPlanMark = 1;

/// The fields a due-reminder or history row shows.
struct OccurrenceFields {
    /// The task's copied fields; task.ID is the row's own ID.
    scheduler::TaskRecord task;
    vb::Variant eventTime;
    vb::Variant executedTime;
    vb::Variant plannedTime;
};

/// The fields of a row the scheduler has just recorded.
OccurrenceFields OccurrenceFieldsOf(const scheduler::OccurrenceRow& row);

/// The columns of TasksShow and TasksLog that the rows show, for a SELECT.
extern const QString kOccurrenceColumns;

/// Reads the current row of a recordset on TasksShow or TasksLog (of kOccurrenceColumns).
class OccurrenceReader {
public:
    explicit OccurrenceReader(const dao::Recordset& rows);
    void readInto(OccurrenceFields& fields) const;

private:
    scheduler::TaskRecordReader task_;
    int eventTime_, executedTime_, plannedTime_;  // their columns
    mutable std::vector<vb::Variant> row_;
};

/// The list row of a due reminder (`log` false) or a history entry (`log` true), hidden when
/// the list's filter does not match it. A value that is missing or unreadable leaves its cell
/// empty (the icon "Sound") and is noted in `odd`. A row whose event, executed or planned time
/// is there but no date has no list row: it is left out of the list, and noted in `odd` only
/// the first time a fill meets it.
std::optional<ListRow> OccurrenceListRow(const OccurrenceFields& fields, bool log, const ListFilter& filter,
                                         ListDateTexts& dates, OddRows& odd);
/// The same, built into `row` in place of what it held: a long fill builds every row in one
/// ListRow and so allocates its cells once. False for a row left out (`row` then holds nothing
/// to show).
[[nodiscard]] bool BuildOccurrenceListRow(ListRow& row, const OccurrenceFields& fields, bool log,
                                          const ListFilter& filter, ListDateTexts& dates, OddRows& odd);
/// Forgets which rows were left out and reported: another database is taken into use.
void ForgetLeftOutRows();

}  // namespace mainwindow

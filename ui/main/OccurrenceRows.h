#pragma once
// The rows of the due-reminder list and the history: one per TasksShow or TasksLog row. Both
// show the action's icon, the kind, the event time, the time the reminder came and the time
// it was planned for; the entry stands for the row by its ID. A due reminder other than a
// message is carried out without the user and its row stays hidden. Nothing else of the row
// (no action settings, no password) goes into the list: the reminder handling reads the row by
// its ID.

#include "ui/main/ListRow.h"
#include "ui/main/OccurrenceEntries.h"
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
/// The fields a due-reminder or history row shows.
struct OccurrenceFields {
    /// What the row stands for.
    scheduler::OccurrenceKey key;
    /// The task's copied fields; task.ID is the row's own ID (0 for an owed occurrence).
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

/// The table whose rows the history (`log`) or the due list shows.
QString OccurrenceTable(bool log);

/// The entry of a due reminder (`log` false) or a history entry (`log` true). A value that is
/// missing or unreadable leaves its cell empty (the icon "Sound") and is noted in `odd`. A row
/// whose event, executed or planned time is there but no date has no entry: it is left out of
/// the list, and noted in `odd` only the first time a fill meets it.
std::optional<OccurrenceEntry> OccurrenceEntryOf(const OccurrenceFields& fields, bool log, OddRows& odd);
/// Forgets which rows were left out and reported: another database is taken into use.
void ForgetLeftOutRows();

/// The preview text of the row (what the search bar matches and its tooltip shows): the entry
/// text of a history row or a due message, empty for a due reminder carried out without the
/// user. A Null where the text is taken from is noted in `odd`, when given.
QString OccurrencePreviewOf(const OccurrenceFields& fields, bool log, OddRows* odd = nullptr);
/// Whether that preview is the default sound's name, whichever sound is the default when it is
/// shown (EntryTextIsTheDefaultSound); false where the row's values cannot tell.
bool PreviewIsTheDefaultSound(const OccurrenceFields& fields, bool log);
/// OccurrencePreviewOf's rule as an SQL expression over a row of TasksLog (`log`) or TasksShow,
/// the default sound bound to ?1; Null for a row whose preview only OccurrencePreviewOf makes
/// (EntryTextSql, ListTexts.h).
QString OccurrencePreviewSql(bool log);

}  // namespace mainwindow

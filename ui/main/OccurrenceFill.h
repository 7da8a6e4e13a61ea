#pragma once
// The due list's or the history's entries filled from the database: the rows of TasksShow or
// TasksLog read in the order they are stored (one sweep, whatever order they were written in)
// and put in the list's order (ExecutedTime, then ID) at the end, which costs far less than
// following the time index to rows in scattered places.

#include "ui/main/ListRow.h"
#include "ui/main/OccurrenceEntries.h"
#include "ui/main/OccurrenceRows.h"
#include "ui/main/OddRows.h"

#include "runtime/dao/Database.h"

#include <optional>

namespace mainwindow {

/// Adds the row or owed occurrence to `entries` with its preview, hidden where `filter` does not
/// match that preview. What was odd is noted in `odd`. The entry added; nothing for a row left
/// out (a time of it is no date).
std::optional<OccurrenceEntry> AddOccurrence(OccurrenceEntries& entries, const OccurrenceFields& fields, bool log,
                                             const ListFilter& filter, OddRows& odd);

/// Fills `entries` (emptied by the caller) with the rows of TasksLog (`log`) or TasksShow, from
/// the ExecutedTime `from` on when given, each hidden where `filter` does not match its preview;
/// what was odd is noted in `odd` in the list's order. A read that fails leaves no entries and
/// goes to the caller.
void FillOccurrences(OccurrenceEntries& entries, const dao::Database& database, bool log,
                     const std::optional<vb::VbDate>& from, const ListFilter& filter, OddRows& odd);

}  // namespace mainwindow

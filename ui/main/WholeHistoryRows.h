#pragma once
// The records of the whole history in the list's order (ExecutedTime, then ID), filled without
// sorting whole rows. The order is read from the time index alone (its keys are all it needs),
// then the table is read in stored order into records, which are put at their places at the
// end: sorting 100,000 full rows, or walking the index and fetching each row from a scattered
// place, costs far more.

#include "ui/main/ListDateTexts.h"
#include "ui/main/ListRow.h"
#include "ui/main/OddRows.h"

#include "runtime/dao/Database.h"

#include <optional>
#include <utility>
#include <vector>

namespace controls {
class ReportList;
}

namespace mainwindow {

/// Each row's place in the order ExecutedTime, ID, by the row's ID.
class RowPlaces {
public:
    RowPlaces(const dao::Database& database, const QString& table);
    int count() const { return int(byId_.size()); }
    /// Nothing for an ID that the order did not hold.
    std::optional<int> placeOf(qint32 id) const;

private:
    std::vector<std::pair<qint32, int>> byId_;  // sorted by ID
};

/// Replaces the records of `list` with the history rows (as OccurrenceListRow makes them) in
/// the list's order, with what was odd noted in `odd` in that order; the list shows them after
/// its next populate(). False when the table and the order disagree (a row written between
/// the two reads): the records are then incomplete and `odd` unchanged, and the caller reads
/// the history sorted instead. A read that fails leaves the list without records.
bool FillWholeHistory(controls::ReportList& list, const dao::Database& database, const ListFilter& filter,
                      ListDateTexts& dates, OddRows& odd);

}  // namespace mainwindow

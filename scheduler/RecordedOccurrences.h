#pragma once
// Which of the occurrences a minute's pass finds due are recorded already. The clock may have
// stood later before (set back by hand, the autumn hour replayed, a wrong clock corrected), so
// the task's LastTime proves nothing about a minute: what was recorded is what the history
// holds. An occurrence whose reminder minute is the check minute was recorded, if at all, at
// that minute or after it (a catch-up records it later as missed), so the history's index on
// ExecutedTime bounds the search to the recordings since the check minute: normally none.

#include "scheduler/TaskRecord.h"

#include "runtime/dao/Database.h"
#include "runtime/vb/VbDate.h"

#include <QList>
#include <QSet>
#include <utility>

namespace scheduler {

class RecordedOccurrences {
public:
    RecordedOccurrences() = default;
    /// Reads, in one statement, what the history recorded of the tasks `ids` at or after the
    /// check minute `minute`.
    RecordedOccurrences(const dao::Database& database, const QList<qint32>& ids, vb::VbDate minute);

    /// True when the occurrence of `task` at `eventTime`, due at the check minute, is
    /// recorded already. History rows may be deleted while their due reminders wait: where
    /// the task's LastTime shows that the clock stood at or after the check minute before, the
    /// due list is asked too.
    bool contains(const TaskRecord& task, vb::VbDate eventTime) const;

private:
    const dao::Database* database_ = nullptr;  ///< the database read, asked again for due reminders
    vb::VbDate minute_;
    QSet<std::pair<qint32, qint64>> recorded_;  // task ID, event time in serial seconds
};

}  // namespace scheduler

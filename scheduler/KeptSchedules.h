#pragma once
// What the check pass keeps of the active tasks between minutes, so that a minute's pass
// reads and tests only the tasks that can come due in it instead of every task.
//
// KeptSchedules holds, for each kept task, the earliest minute at which its due test can come
// due or end its schedule (scheduler/EarliestDueMinute.h), in a heap: 16 bytes per task. The
// due test stays the judge: a task whose minute has come is read and tested as before.
//
// DatabaseSchedules keeps them for one task database and knows when they are stale. The rows
// of Tasks that this program changed (an editor save, a postponement, a renumbering ...: the
// connection names each changed row) are read again alone; everything is read again when
// another connection wrote (SQLite's data_version), when too many rows changed to be named,
// when another database is used, when the first day of the week changed, and when the check
// minute went back. Nobody has to remember to tell it; the scheduler's own writes are taken
// into account by the pass itself. ForgetKeptSchedules() (mCheckTasksFire.h) drops them on
// demand.

#include "scheduler/EarliestDueMinute.h"
#include "scheduler/TaskRecord.h"

#include "runtime/dao/Database.h"
#include "runtime/vb/VbDate.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace scheduler {

class KeptSchedules {
public:
    using EarliestMinute = std::function<vb::VbDate(const TaskRecord& task, vb::VbDate from)>;

    /// `earliest` gives each task's earliest minute (the real rule unless a test checks that a
    /// broken one is caught).
    explicit KeptSchedules(EarliestMinute earliest = EarliestDueMinute);

    void clear() { heap_.clear(); }
    /// Keeps none of the tasks `ids` (ascending) any longer.
    void drop(const std::vector<qint64>& ids);
    /// Keeps `task` to be tested from its earliest minute at or after `from` (not at all when
    /// it has none).
    void keep(const TaskRecord& task, vb::VbDate from);
    /// The tasks whose minute has come by `minute`, in ID order; they are no longer kept
    /// until kept again.
    QList<qint32> takeDueBy(vb::VbDate minute);
    qsizetype size() const { return qsizetype(heap_.size()); }

private:
    struct Entry {
        qint64 minute;  // serial minutes
        qint32 id;
    };
    EarliestMinute earliest_;
    std::vector<Entry> heap_;
};

class DatabaseSchedules {
public:
    /// The tasks to test at `minute` on `database`, in ID order; the schedules are read again
    /// first when they are stale.
    QList<qint32> tasksToTest(const dao::Database& database, vb::VbDate minute);
    /// A task tested at `minute` that stays (not finished by the test) is looked at again from
    /// the next minute on.
    void keepAfterTest(const TaskRecord& schedule, vb::VbDate minute);
    /// The pass has committed its own writes to Tasks: they leave the schedules current.
    void ownWritesCommitted(const dao::Database& database);
    /// The schedules must be read again before the next pass.
    void forget() { current_ = false; }

    /// Rows marked Done may be in Tasks (as the schedules were read); an active task exists.
    bool doneRowsMayExist() const { return doneRows_; }
    bool anyActiveTask() const { return anyActive_; }
    /// The database's version (SQLite's data_version) as tasksToTest found it, before it or the
    /// pass read anything: another connection's commit since then changes it.
    qint64 dataVersionSeen() const { return dataVersion_; }
    qsizetype keptCount() const { return kept_.size(); }

private:
    bool isCurrent(const dao::Database& database, vb::VbDate minute) const;
    void read(const dao::Database& database, vb::VbDate minute);
    /// Reads again the tasks this program changed since the schedules were read; false when
    /// they are no longer known, and everything must be read.
    bool readChangedTasks(const dao::Database& database, vb::VbDate minute);
    /// Notes where the database's changes stand: what changes after is news.
    void noteChangesSeen(const dao::Database& database);

    KeptSchedules kept_;
    bool current_ = false;
    std::weak_ptr<void> connection_;  // compared by identity only
    quint64 taskWrites_ = 0;
    dao::RowChangeMark changedTasks_;
    qint64 dataVersion_ = 0;
    int firstDayOfWeek_ = 0;
    vb::VbDate lastMinute_;
    bool doneRows_ = false;
    bool anyActive_ = false;
};

/// The schedules the program's check pass keeps.
DatabaseSchedules& passSchedules();

}  // namespace scheduler

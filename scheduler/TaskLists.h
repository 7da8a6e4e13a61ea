#pragma once
// The main window's four lists as the scheduler tells them what changed: the due reminders, the
// one-time tasks, the repeating tasks and the history. The scheduler never touches a widget: a
// pass records its changes (scheduler/ListChanges.h), which the database session hands to the
// window once the pass has been committed.

#include "scheduler/TaskRecord.h"

#include "runtime/vb/VbDate.h"
#include "runtime/vb/Variant.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

namespace scheduler {

/// The lists of the main window.
enum class TaskList { Show, Once, Regular, Log };

/// What a row of the due list or the history stands for: a row of TasksShow or TasksLog with
/// its ID, or an occurrence owed to the database while its file cannot be written, with the
/// owed fact's ID (storage/OwedFacts.h). The two are told apart by their kind, never by the
/// number.
struct OccurrenceKey {
    enum class Kind : quint8 { Row, Owed };
    Kind kind = Kind::Row;
    qint64 id = 0;

    static OccurrenceKey row(qint32 rowId) { return {Kind::Row, rowId}; }
    static OccurrenceKey owed(qint64 factId) { return {Kind::Owed, factId}; }
    bool isOwed() const { return kind == Kind::Owed; }
    /// The row's ID; nothing for an owed occurrence.
    std::optional<qint32> rowId() const {
        if (kind != Kind::Row) return std::nullopt;
        return qint32(id);
    }
    bool operator==(const OccurrenceKey&) const = default;
};

inline size_t qHash(const OccurrenceKey& key, size_t seed = 0) {
    return qHashMulti(seed, quint8(key.kind), key.id);
}

/// A new row of TasksShow or TasksLog, as it was written (or the occurrence owed in its
/// place): the task's fields as stored and the times of the occurrence.
struct OccurrenceRow {
    OccurrenceKey key;  ///< the row's own ID in its table, or the owed fact
    TaskRecord task;  ///< the task's copied fields; task.ID is the row's TaskID
    vb::VbDate EventTime;
    vb::VbDate ExecutedTime;
    vb::Variant PlannedTime;  ///< Null when the occurrence has no planned time
    bool Missed = false;
};

class TaskLists {
public:
    virtual ~TaskLists() = default;

    /// Adds the record of a new due-reminder row (`pLog` false) or history row (`pLog` true),
    /// hidden while the list's filter does not match it. Does not repopulate.
    virtual void RunShowAndLog(const OccurrenceRow& row, bool pLog) = 0;
    /// Sets the next-occurrence column (text and date) of the first repeating-list row of the
    /// task; nothing when the list holds none.
    virtual void setNextOccurrence(qint32 taskId, const QString& text, vb::VbDate date) = 0;
    /// Removes every row of the task from the one-time or the repeating list.
    virtual void removeTaskRows(TaskList list, qint32 taskId) = 0;
    /// Rebuilds a list's visible rows after its records changed.
    virtual void Populate(TaskList list) = 0;
};

}  // namespace scheduler

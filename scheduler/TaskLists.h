#pragma once
// The main window's four lists as the scheduler reaches them: the due reminders, the one-time
// tasks, the repeating tasks and the history. The main window implements TaskLists; the
// scheduler never touches a widget.
//
// DeferredTaskLists collects the changes of one check pass and hands them to the real lists
// only after the pass's transaction has been committed, so that the lists never show a row
// that a rollback took out of the database.

#include "scheduler/TaskRecord.h"

#include "runtime/vb/VbDate.h"
#include "runtime/vb/Variant.h"

#include <QList>
#include <QString>

namespace scheduler {

/// The lists of the main window.
enum class TaskList { Show, Once, Regular, Log };

/// A new row of TasksShow or TasksLog, as it was written: the task's fields as stored and the
/// times of the occurrence.
struct OccurrenceRow {
    qint32 ID = 0;  ///< the row's own ID in its table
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
    /// Whether the repeating list holds a row of the task.
    virtual bool hasRegularRow(qint32 taskId) const = 0;
    /// Sets the next-occurrence column (text and date) of the first repeating-list row of the
    /// task; nothing when the list holds none.
    virtual void setNextOccurrence(qint32 taskId, const QString& text, vb::VbDate date) = 0;
    /// Removes every row of the task from the one-time or the repeating list.
    virtual void removeTaskRows(TaskList list, qint32 taskId) = 0;
    /// Rebuilds a list's visible rows after its records changed.
    virtual void Populate(TaskList list) = 0;
};

/// Holds list changes until they are applied to the real lists (after a commit) or dropped
/// (after a rollback). Questions about the lists are answered by the real lists.
class DeferredTaskLists final : public TaskLists {
public:
    explicit DeferredTaskLists(TaskLists* target) : target_(target) {}

    void RunShowAndLog(const OccurrenceRow& row, bool pLog) override {
        Change change{Change::AddRow};
        change.row = row;
        change.log = pLog;
        changes_.append(change);
    }
    bool hasRegularRow(qint32 taskId) const override {
        return target_ != nullptr && target_->hasRegularRow(taskId);
    }
    void setNextOccurrence(qint32 taskId, const QString& text, vb::VbDate date) override {
        Change change{Change::SetNext};
        change.taskId = taskId;
        change.text = text;
        change.date = date;
        changes_.append(change);
    }
    void removeTaskRows(TaskList list, qint32 taskId) override {
        Change change{Change::RemoveRows};
        change.list = list;
        change.taskId = taskId;
        changes_.append(change);
    }
    void Populate(TaskList list) override { populate_[int(list)] = true; }

    /// Marks the state to return to with rollbackTo (a task's own savepoint).
    qsizetype mark() const { return changes_.size(); }
    void rollbackTo(qsizetype mark) { changes_.resize(mark); }

    /// Hands every change to the real lists in order, then repopulates each list that was
    /// asked to be, once; then forgets them.
    void apply() {
        if (target_ != nullptr) {
            for (const Change& change : changes_) replay(change);
            for (int list = 0; list < 4; ++list)
                if (populate_[list]) target_->Populate(TaskList(list));
        }
        discard();
    }
    void discard() {
        changes_.clear();
        for (bool& p : populate_) p = false;
    }

private:
    /// One held change; the members its kind names are set.
    struct Change {
        enum Kind { AddRow, SetNext, RemoveRows } kind;
        OccurrenceRow row = {};
        bool log = false;
        qint32 taskId = 0;
        QString text = {};
        vb::VbDate date = {};
        TaskList list = TaskList::Show;
    };

    void replay(const Change& c) {
        switch (c.kind) {
        case Change::AddRow: target_->RunShowAndLog(c.row, c.log); break;
        case Change::SetNext: target_->setNextOccurrence(c.taskId, c.text, c.date); break;
        case Change::RemoveRows: target_->removeTaskRows(c.list, c.taskId); break;
        }
    }

    TaskLists* target_;
    QList<Change> changes_;
    bool populate_[4] = {false, false, false, false};
};

}  // namespace scheduler

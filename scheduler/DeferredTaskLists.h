#pragma once
// The changes of one check pass to the main window's lists, held until the pass's transaction
// has been committed, so that the lists never show a row that a rollback took out of the
// database.

#include "scheduler/TaskLists.h"

#include <QList>
#include <QString>

namespace scheduler {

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
